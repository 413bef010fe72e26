/*
 * Checks the text of the generated parameter header and the function that puts such bytes on disk.
 * The header is built in memory, split at its CR LF pairs and compared line by line with a table
 * of cases. The file tests each get a temporary folder of their own, write into it, and then look
 * at both the content and the list of names, so that a leftover temporary file is noticed. They
 * also cover targets that are not plain files: folders, symbolic links, a FIFO and a terminal.
 */
#include "params/ParameterHeader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdlib.h>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Entries that are not given are zero. The list must fit the array, as the copy checks no bound.
ChannelValues Values(std::vector<int32_t> values)
{
    ChannelValues table{};
    std::copy(values.begin(), values.end(), table.begin());
    return table;
}

// Splits at CR LF; fails the test on a lone CR or LF.
std::vector<std::string> CrLfLines(const std::string& bytes)
{
    // Starting with one empty line makes the count one more than the number of line ends. A file
    // ending in CR LF would therefore have an empty last line, which the test for "#endif" at the
    // end relies on.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            lines.emplace_back();
            // Steps over the LF of the pair, which would otherwise be taken for a lone one on the
            // next round.
            ++i;
        } else {
            EXPECT_TRUE(bytes[i] != '\r' && bytes[i] != '\n') << "lone line end at byte " << i;
            lines.back() += bytes[i];
        }
    }
    return lines;
}

// The length follows from the channels: both lists take one line per channel, and an empty list
// still takes one. That gives 33 + 2 * n lines, with n at least 1: 35 for none or one, 37 for two
// and 53 for ten.
struct HeaderCase {
    const char* name;
    int channelCount;
    ChannelValues channelMap;
    ChannelValues threshold;
    size_t expectedLines;
    size_t expectedBytes; // 0: not fixed by the case
    std::map<size_t, std::string> expectedText; // 1-based line number -> text
};

// Fills every row the header can hold, with a mapping that runs backwards and thresholds over the
// whole range 30 to 255, so a swapped or shifted row cannot match.
HeaderCase TenChannels()
{
    HeaderCase tc{"TenChannels", 10, {}, {}, 53, 0, {}};
    for (int i = 0; i < 10; ++i) {
        tc.channelMap[i] = 9 - i;
        tc.threshold[i] = 30 + 25 * i;
        const std::string id = "INERPARA" + std::to_string(i + 1) + "_CONFIG";
        tc.expectedText[10 + i] = (i == 0 ? "{" : "") + id + (i == 9 ? "};" : ",");
        const std::string row = std::to_string(9 - i) + "," + std::to_string(30 + 25 * i);
        tc.expectedText[42 + i] = (i == 0 ? "{" : "") + row + (i == 9 ? "};" : ",");
    }
    tc.expectedText[28] = "#define CHANNELNUM 10";
    tc.expectedText[53] = "#endif";
    return tc;
}

std::vector<HeaderCase> HeaderCases()
{
    // The low-byte case works out as 0x10A = 266, less 256 is 10; 300 less 256 is 44; and -7 plus
    // 256 is 249. Where the count is 0 or -1, the values given must not appear at all. A count of
    // 12 is written as 10, in the define as well as in the lists.
    return {
        {"TwoChannels", 2, Values({0, 1}), Values({50, 60}), 37, 782,
         {{10, "{INERPARA1_CONFIG,"},
          {11, "INERPARA2_CONFIG};"},
          {20, "#define CHANNELNUM 2"},
          {34, "{0,50,"},
          {35, "1,60};"},
          {37, "#endif"}}},
        {"NoChannels", 0, Values({4}), Values({99}), 35, 0,
         {{10, "{};"}, {19, "#define CHANNELNUM 0"}, {33, "{};"}, {35, "#endif"}}},
        {"OneChannel", 1, Values({3}), Values({255}), 35, 0,
         {{10, "{INERPARA1_CONFIG};"}, {19, "#define CHANNELNUM 1"}, {33, "{3,255};"}}},
        // The firmware keeps bytes: whatever the table holds goes out as its low 8 bits.
        {"LowBytesUnsigned", 2, Values({0x10A, 5}), Values({300, -7}), 37, 0,
         {{34, "{10,44,"}, {35, "5,249};"}}},
        // Entries past the ten rows never reach the file.
        {"CountAboveTenCapped", 12, Values({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}),
         Values({50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50}), 53, 0,
         {{19, "INERPARA10_CONFIG};"}, {28, "#define CHANNELNUM 10"}, {51, "1,50};"}}},
        {"NegativeCountEmpty", -1, Values({1}), Values({50}), 35, 0,
         {{10, "{};"}, {19, "#define CHANNELNUM 0"}, {33, "{};"}}},
        TenChannels(),
    };
}

TEST(ParameterHeaderTest, WritesTheTemplateWithTheTable)
{
    for (const HeaderCase& tc : HeaderCases()) {
        SCOPED_TRACE(tc.name);
        const std::string bytes = BuildParameterHeader(tc.channelCount, tc.channelMap, tc.threshold);
        if (tc.expectedBytes != 0) {
            EXPECT_EQ(bytes.size(), tc.expectedBytes);
        }
        const std::vector<std::string> lines = CrLfLines(bytes);
        // Stops the test on a wrong length, since the checks below index into the lines by number.
        ASSERT_EQ(lines.size(), tc.expectedLines);
        EXPECT_EQ(lines[0], "#ifndef __PARA_H_"); // no byte-order mark either
        EXPECT_EQ(lines[3], "#include \"tsc.h\"");
        EXPECT_EQ(lines.back(), "#endif"); // and nothing after it
        for (const auto& [number, text] : tc.expectedText)
            EXPECT_EQ(lines[number - 1], text) << "line " << number;
    }
}

TEST(ParameterHeaderTest, CommentsAreGbk)
{
    const std::string bytes = BuildParameterHeader(2, Values({0, 1}), Values({50, 60}));
    const std::vector<std::string> lines = CrLfLines(bytes);
    ASSERT_EQ(lines.size(), 37u);
    // "//内部参数据," and "//激活上位机模式" in code page 936.
    EXPECT_EQ(lines[6], "//\xC4\xDA\xB2\xBF\xB2\xCE\xCA\xFD\xBE\xDD,");
    EXPECT_EQ(lines[15], "//\xBC\xA4\xBB\xEE\xC9\xCF\xCE\xBB\xBB\xFA\xC4\xA3\xCA\xBD");
}

namespace fs = std::filesystem;

// Gives each test an empty folder, so an exact comparison of the names in it shows whatever a
// write left behind.
class AtomicWriteTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = testing::TempDir() + "atomic-write-XXXXXX";
        // mkdtemp replaces the six X's in place, so after the call the pattern holds the real
        // folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }

    // Lists files, folders and links alike, but does not go into subfolders.
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    // Binary mode keeps CR, LF and zero bytes as they are. A file that cannot be opened reads as
    // empty, so comparing with non-empty text also proves that it exists.
    static std::string Contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path m_folder;
};

TEST_F(AtomicWriteTest, WritesAndReplacesWholeFiles)
{
    const std::string path = PathOf("para.h");
    // Longer than what follows, so bytes left over from an overwrite in place would show at the
    // end.
    ASSERT_TRUE(WriteFileAtomically(path, std::string("first version, longer than the second")));
    // The length is given because the bytes include a zero, where a plain C string would end: 6
    // for "#endif", 2 for the line end, and the last two make 10.
    const std::string bytes("#endif\r\n\0\xFF", 10);
    ASSERT_TRUE(WriteFileAtomically(path, bytes));
    EXPECT_EQ(Contents(path), bytes);
    EXPECT_EQ(Names(), std::set<std::string>{"para.h"});
}

TEST_F(AtomicWriteTest, Utf8AndLongFileNamesWork)
{
    // The long name has 252 bytes, close to the usual limit of 255 for one name. The write must
    // succeed there, and a suffix of four characters would already be too long.
    const std::string names[] = {
        "参数文件.h",
        std::string(250, 'p') + ".h", // a temporary name built from it would pass the limit
    };
    for (const std::string& name : names) {
        ASSERT_TRUE(WriteFileAtomically(PathOf(name), "#endif")) << name;
        EXPECT_EQ(Contents(PathOf(name)), "#endif");
        EXPECT_EQ(Names(), std::set<std::string>{name});
        // Removed so that the next name is again the only one in the folder.
        fs::remove(PathOf(name));
    }
}

TEST_F(AtomicWriteTest, UnwritableFolderFailsAndLeavesNothing)
{
    ASSERT_TRUE(WriteFileAtomically(PathOf("plain"), "not a folder"));
    const std::string badPaths[] = {
        PathOf("missing/para.h"), // parent does not exist
        PathOf("plain/para.h"),   // parent is a regular file
    };
    // The folder is checked after each failure: no temporary file may remain, and the regular file
    // standing where a folder was needed keeps its content.
    for (const std::string& path : badPaths) {
        EXPECT_FALSE(WriteFileAtomically(path, "#endif")) << path;
        EXPECT_EQ(Names(), std::set<std::string>{"plain"}) << path;
        EXPECT_EQ(Contents(PathOf("plain")), "not a folder");
    }
}

// The target is a folder: nothing is written into it and no temporary file is left.
TEST_F(AtomicWriteTest, FolderAtThePathIsNotWritten)
{
    fs::create_directory(m_folder / "para.h");
    EXPECT_FALSE(WriteFileAtomically(PathOf("para.h"), "#endif"));
    EXPECT_EQ(Names(), std::set<std::string>{"para.h"});
    EXPECT_TRUE(fs::is_directory(m_folder / "para.h"));
}

struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links; // name, where it points
    const char* written;                                    // the name the write is given
    const char* target;                                     // the file that must hold the bytes
    bool targetExists;                                      // before the write
};

TEST_F(AtomicWriteTest, SymbolicLinksAreFollowedToTheFileTheyNameAndStayLinks)
{
    // Built at run time, since the folder's name differs on each run. The other links hold
    // relative paths, which are resolved from the folder the link is in.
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
        // Made anew for every case, because the clean-up at the end of the loop removes it too.
        fs::create_directory(m_folder / "sub");
        if (c.targetExists)
            std::ofstream(PathOf(c.target)) << "an older header";
        for (const auto& [name, to] : c.links)
            fs::create_symlink(to, m_folder / name);

        ASSERT_TRUE(WriteFileAtomically(PathOf(c.written), "#endif"));

        EXPECT_EQ(Contents(PathOf(c.target)), "#endif");
        // Renaming a new file over the link would leave the right content under that name but turn
        // the link into a plain file, so the target's content alone does not prove enough.
        for (const auto& link : c.links)
            EXPECT_TRUE(fs::is_symlink(m_folder / link.first)) << link.first;
        // Every case uses the name para.h again, and creating a link fails where the name exists.
        // For a link, remove_all removes the link itself, not what it points to.
        for (const auto& entry : fs::directory_iterator(m_folder))
            fs::remove_all(entry.path());
    }
}

// Each link names the other, so there is no file at the end to write to. The write has to give up
// without replacing either link.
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
    // With O_NONBLOCK, opening for reading returns at once although no writer exists. From here on
    // the FIFO has a reader, which is what lets the next write succeed.
    const int readEnd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(readEnd, 0);
    EXPECT_TRUE(WriteFileAtomically(fifo, "#endif"));
    char fromFifo[16] = {};
    // The six bytes wait in the pipe after the writer has closed it, because this end stays open.
    // The buffer is zeroed and larger than the text, so it can be used as a string.
    EXPECT_EQ(read(readEnd, fromFifo, sizeof fromFifo), 6);
    close(readEnd);
    EXPECT_EQ(std::string(fromFifo), "#endif");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Names(), std::set<std::string>{"pipe"});

    int master = -1;
    int slave = -1;
    char name[128] = {};
    termios raw{};
    // Raw mode switches off output processing, so the terminal passes the bytes on unchanged.
    cfmakeraw(&raw);
    // Fills in the path of the slave side. The write goes to that path, and its bytes arrive at
    // the master.
    ASSERT_EQ(openpty(&master, &slave, name, &raw, nullptr), 0);
    EXPECT_TRUE(WriteFileAtomically(name, "#endif"));
    char received[16] = {};
    pollfd waiting{master, POLLIN, 0};
    // Waits up to two seconds. Reading only when something has arrived keeps a failed write from
    // blocking the test for good.
    const bool arrived = poll(&waiting, 1, 2000) == 1;
    EXPECT_TRUE(arrived) << "nothing reached the terminal";
    if (arrived) {
        EXPECT_EQ(read(master, received, sizeof received), 6);
        EXPECT_EQ(std::string(received), "#endif");
    }
    // Looked at before the two ends are closed, since the terminal's name disappears with the
    // master.
    EXPECT_TRUE(fs::is_character_file(name));
    close(slave);
    close(master);
}

TEST_F(AtomicWriteTest, ReplacedFileKeepsItsMode)
{
    // None of these is 0644, which a newly created file gets under the common umask of 022, so a
    // replacement with default permissions is noticed.
    for (const mode_t mode : {0600, 0640, 0755, 0604}) {
        SCOPED_TRACE(mode);
        const std::string path = PathOf("para.h");
        std::ofstream(path) << "an older header";
        // chmod ignores the umask, so the file has exactly this mode before it is replaced.
        ASSERT_EQ(chmod(path.c_str(), mode), 0);

        ASSERT_TRUE(WriteFileAtomically(path, "#endif"));

        struct stat written {};
        ASSERT_EQ(stat(path.c_str(), &written), 0);
        // The mask drops the file type, which st_mode holds in its upper bits, and keeps the
        // permission and special bits.
        EXPECT_EQ(written.st_mode & 07777, mode);
        EXPECT_EQ(Contents(path), "#endif");
    }
}

} // namespace
