// What the whole-file writer does with what POSIX systems keep at a path: links, FIFOs, terminals
// and file modes.
#include "atomic_write_fixture.h"
#include "params/ParameterHeader.h"

#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One arrangement of links and the file that a write through them must reach.
struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links; // name, where it points
    const char* written;                                    // the name the write is given
    const char* target;                                     // the file that must hold the bytes
    bool targetExists;                                      // before the write
};

// Each case builds its links, writes through one of them and checks both ends: the bytes are in
// the target, and every link is still a link. A writer that renamed its new file over the given
// name would fail the second check.
TEST_F(AtomicWriteTest, SymbolicLinksAreFollowedToTheFileTheyNameAndStayLinks)
{
    const std::string absoluteTarget = PathOf("real.h");
    const LinkCase cases[] = {
        {"AbsoluteLink", {{"para.h", absoluteTarget}}, "para.h", "real.h", true},
        {"RelativeLink", {{"para.h", "real.h"}}, "para.h", "real.h", true},
        {"ChainOfTwo", {{"para.h", "middle.h"}, {"middle.h", "real.h"}}, "para.h", "real.h", true},
        {"IntoASubfolder", {{"para.h", "sub/real.h"}}, "para.h", "sub/real.h", true},
        {"DanglingLinkCreatesItsTarget", {{"para.h", "new.h"}}, "para.h", "new.h", false},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directory(m_folder / "sub");
        if (c.targetExists)
            std::ofstream(PathOf(c.target)) << "an older header";
        // The target text is stored as given, so "real.h" is looked up from the link's own folder,
        // not the working directory.
        for (const auto& [name, to] : c.links)
            fs::create_symlink(to, m_folder / name);

        ASSERT_TRUE(WriteFileAtomically(PathOf(c.written), "#endif"));

        EXPECT_EQ(Contents(PathOf(c.target)), "#endif");
        for (const auto& link : c.links)
            EXPECT_TRUE(fs::is_symlink(m_folder / link.first)) << link.first;
        // All cases share one folder, and creating para.h again would throw. remove_all takes away
        // a link itself, not what it points to.
        for (const auto& entry : fs::directory_iterator(m_folder))
            fs::remove_all(entry.path());
    }
}

// a.h leads to b.h and back, so no file is ever reached. The exact list of names also shows that
// the failed write left no temporary file.
TEST_F(AtomicWriteTest, LinkLoopFailsAndLeavesTheLinks)
{
    fs::create_symlink("b.h", m_folder / "a.h");
    fs::create_symlink("a.h", m_folder / "b.h");
    EXPECT_FALSE(WriteFileAtomically(PathOf("a.h"), "#endif"));
    EXPECT_TRUE(fs::is_symlink(m_folder / "a.h"));
    EXPECT_EQ(Names(), (std::set<std::string>{"a.h", "b.h"}));
}

// A FIFO and a terminal take the bytes as a stream and stay what they are.
TEST_F(AtomicWriteTest, FifoAndTerminalAreWrittenStraightInto)
{
    const std::string fifo = PathOf("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Nobody reads it yet: the write fails rather than waiting for a reader.
    EXPECT_FALSE(WriteFileAtomically(fifo, "#endif"));
    EXPECT_TRUE(fs::is_fifo(fifo));
    // Without O_NONBLOCK this open would wait for a writer, which only comes later on this same
    // thread.
    const int readEnd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(readEnd, 0);
    EXPECT_TRUE(WriteFileAtomically(fifo, "#endif"));
    char fromFifo[16] = {};
    // The six bytes wait in the pipe after the writer has closed it, because this read end is
    // open.
    EXPECT_EQ(read(readEnd, fromFifo, sizeof fromFifo), 6);
    close(readEnd);
    EXPECT_EQ(std::string(fromFifo), "#endif");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Names(), std::set<std::string>{"pipe"});

    int master = -1;
    int slave = -1;
    char name[128] = {};
    termios raw{};
    // Raw mode switches off output processing, so the master receives the bytes unchanged.
    cfmakeraw(&raw);
    ASSERT_EQ(openpty(&master, &slave, name, &raw, nullptr), 0);
    EXPECT_TRUE(WriteFileAtomically(name, "#endif"));
    char received[16] = {};
    pollfd waiting{master, POLLIN, 0};
    // The time limit makes a lost write fail the test, where a bare read could block for good.
    const bool arrived = poll(&waiting, 1, 2000) == 1;
    EXPECT_TRUE(arrived) << "nothing reached the terminal";
    if (arrived) {
        EXPECT_EQ(read(master, received, sizeof received), 6);
        EXPECT_EQ(std::string(received), "#endif");
    }
    EXPECT_TRUE(fs::is_character_file(name));
    close(slave);
    close(master);
}

// The mode is set with chmod since the umask, which filters the mode of a newly created file, does
// not apply to it. 0604 gives others a right that the group lacks, so a default mode is unlikely
// to match it by chance.
TEST_F(AtomicWriteTest, ReplacedFileKeepsItsMode)
{
    for (const mode_t mode : {0600, 0640, 0755, 0604}) {
        SCOPED_TRACE(mode);
        const std::string path = PathOf("para.h");
        std::ofstream(path) << "an older header";
        ASSERT_EQ(chmod(path.c_str(), mode), 0);

        ASSERT_TRUE(WriteFileAtomically(path, "#endif"));

        struct stat written {};
        ASSERT_EQ(stat(path.c_str(), &written), 0);
        // The mask drops the file type bits that st_mode also holds.
        EXPECT_EQ(written.st_mode & 07777, mode);
        EXPECT_EQ(Contents(path), "#endif");
    }
}

} // namespace
