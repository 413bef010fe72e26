#include "record/SampleRecorder.h"

#include "cli_process.h"
#include "record/RecordingReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

using clitest::ReadWholeFile;
using clitest::TempFolder;
using clitest::WriteWholeFile;

TEST(SampleRecorderTest, CommitWritesTheHeaderAndEveryRowOnce)
{
    TempFolder folder;
    const std::string path = folder.Path("session.csv");
    SampleRecorder recorder;
    EXPECT_FALSE(recorder.Write({0, 1, 5, 0})) << "no recording open yet";
    recorder.Open(path);
    EXPECT_TRUE(recorder.IsOpen());
    EXPECT_TRUE(recorder.Write({0, 1, 5, 0}));
    EXPECT_TRUE(recorder.Write({20, 1, -7, 3}));
    EXPECT_EQ(recorder.Rows(), 2u);
    // Nothing appears before the recording ends.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{});
    ASSERT_TRUE(recorder.Commit());
    EXPECT_FALSE(recorder.IsOpen());
    EXPECT_FALSE(recorder.Write({40, 1, 1, 0}));
    EXPECT_EQ(ReadWholeFile(path), "time_ms,channel,sample,touch_mask\n0,1,5,0\n20,1,-7,3\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"session.csv"});
    EXPECT_FALSE(recorder.Commit()) << "a second commit has nothing to write";
}

// A failed write is a failure: nothing half-written, an existing file left as it was.
TEST(SampleRecorderTest, FailedWriteLeavesNoFileAndKeepsTheOldOne)
{
    TempFolder folder;
    SampleRecorder recorder;
    recorder.Open(folder.Path("missing-folder/session.csv"));
    recorder.Write({0, 1, 5, 0});
    EXPECT_FALSE(recorder.Commit());
    EXPECT_EQ(folder.Names(), std::vector<std::string>{});

    const std::string kept = folder.Path("kept");
    std::filesystem::create_directory(kept);
    WriteWholeFile(kept + "/old.csv", "old");
    recorder.Open(kept);  // a folder cannot be replaced by the file
    recorder.Write({0, 1, 5, 0});
    EXPECT_FALSE(recorder.Commit());
    EXPECT_EQ(ReadWholeFile(kept + "/old.csv"), "old");
}

TEST(SampleRecorderTest, DiscardAndTheTextLimitEndWithoutLosingWhatWasKept)
{
    TempFolder folder;
    SampleRecorder recorder({}, {64});  // the header and three short rows
    recorder.Open(folder.Path("dropped.csv"));
    recorder.Write({0, 1, 5, 0});
    recorder.Discard();
    EXPECT_FALSE(recorder.IsOpen());
    EXPECT_FALSE(recorder.Commit());
    EXPECT_EQ(folder.Names(), std::vector<std::string>{});

    recorder.Open(folder.Path("full.csv"));
    EXPECT_EQ(recorder.Rows(), 0u);
    int kept = 0;
    for (uint64_t t = 0; t < 10; ++t)
        kept += recorder.Write({t, 1, 5, 0}) ? 1 : 0;
    EXPECT_EQ(kept, 3);
    EXPECT_EQ(recorder.Rows(), 3u);
    ASSERT_TRUE(recorder.Commit());
    const RecordingLoad load = RecordingReader().Read(folder.Path("full.csv"));
    ASSERT_EQ(load.error, RecordingError::None);
    EXPECT_EQ(load.records->EndIndex(), 3u);
}

} // namespace

namespace {

// A recording longer than the recorder's pieces reaches the file whole, row for row, while the
// folder shows nothing until the end.
TEST(SampleRecorderTest, LongRecordingStreamsToDiskAndAppearsWholeAtTheEnd)
{
    TempFolder folder;
    const std::string path = folder.Path("long.csv");
    SampleRecorder recorder;
    ASSERT_TRUE(recorder.Open(path));
    constexpr uint64_t kRows = 20000;  // several pieces of text
    for (uint64_t n = 0; n < kRows; ++n)
        ASSERT_TRUE(recorder.Write({n * 5, int(n % 10) + 1, int16_t(int(n % 600) - 300), uint16_t(n & 0x3ff)}));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{});
    ASSERT_TRUE(recorder.Commit());

    const RecordingLoad load = RecordingReader().Read(path);
    ASSERT_EQ(load.error, RecordingError::None);
    std::vector<SampleRecord> rows;
    load.records->Read(0, kRows + 1, rows);
    ASSERT_EQ(rows.size(), kRows);
    for (uint64_t n = 0; n < kRows; ++n) {
        ASSERT_EQ(rows[n].timeMs, n * 5);
        ASSERT_EQ(rows[n].channel, int(n % 10) + 1);
        ASSERT_EQ(rows[n].sample, int16_t(int(n % 600) - 300));
        ASSERT_EQ(rows[n].touchMask, n & 0x3ff);
    }
}

// Counts the recorder's reports of trouble; a test waits for one that must come.
class TroubleWatch {
public:
    std::function<void()> Hook()
    {
        return [this] {
            std::lock_guard<std::mutex> hold(m_lock);
            ++m_calls;
            m_told.notify_all();
        };
    }
    bool WaitForOne()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_told.wait_for(hold, std::chrono::seconds(10), [this] { return m_calls > 0; });
    }
    int Calls()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_calls;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_told;
    int m_calls = 0;
};

// A disk that refuses the rows makes the recording a failure, not a short file reported as saved,
// and says so as soon as the writer finds it.
TEST(SampleRecorderTest, RefusedWriteFailsTheCommit)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    TroubleWatch trouble;
    SampleRecorder recorder(trouble.Hook());
    ASSERT_TRUE(recorder.Open("/dev/full"));
    // Rows until the first full piece reaches the writer, which then finds the disk full.
    uint64_t n = 0;
    while (trouble.Calls() == 0 && recorder.Write({n, 1, 5, 0}))
        ++n;
    ASSERT_TRUE(trouble.WaitForOne());
    EXPECT_EQ(recorder.Problem(), SampleRecorder::Trouble::WriteFailed);
    EXPECT_FALSE(recorder.Write({n, 1, 5, 0})) << "a failed recording takes no more rows";
    EXPECT_FALSE(recorder.Commit());
    EXPECT_EQ(trouble.Calls(), 1);
}

// The disk fills up during the recording (a file size limit stands in for it, past which a write
// gets part of its bytes in and then fails): the trouble is told at once, and the file is put in
// place up to its last whole row, holding the first rows in order, the row cut in half dropped.
// Markers among the rows are kept as rows of their own and counted apart from the samples.
TEST(SampleRecorderTest, FullDiskKeepsTheFileUpToItsLastWholeRow)
{
    TempFolder folder;
    const std::string path = folder.Path("full.csv");
    TroubleWatch trouble;
    SampleRecorder recorder(trouble.Hook());
    ASSERT_TRUE(recorder.Open(path));
    const auto row = [](uint64_t n) {
        return SampleRecord{n * 5, int(n % 10) + 1, int16_t(int(n % 600) - 300), uint16_t(n & 0x3ff)};
    };
    // Inside the recorder's second piece of text, which therefore reaches the writer without a commit.
    constexpr rlim_t kLimit = 100001;
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const struct rlimit small {kLimit, before.rlim_max};
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);  // EFBIG instead of the end of the process
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    for (uint64_t n = 0; n < 10000; ++n) {
        // Markers among the rows count in no sample total, in the file cut short too.
        if (n % 97 == 0)
            recorder.WriteMarker({n * 5, "mark, \"" + std::to_string(n) + "\""});
        recorder.Write(row(n));
    }
    const bool told = trouble.WaitForOne();
    const SampleRecorder::Trouble problem = recorder.Problem();
    const bool committed = recorder.Commit();
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(told) << "the full disk is told before the recording ends";
    EXPECT_EQ(problem, SampleRecorder::Trouble::WriteFailed);
    ASSERT_TRUE(committed);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"full.csv"});
    const std::string text = ReadWholeFile(path);
    EXPECT_LE(text.size(), kLimit);
    EXPECT_GT(text.size(), kLimit - 30) << "every whole row that fitted is kept";
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const RecordingLoad load = RecordingReader().Read(path);
    ASSERT_EQ(load.error, RecordingError::None);
    const uint64_t kept = recorder.Rows();
    EXPECT_EQ(load.records->EndIndex(), kept);
    // The marker before the first sample lost may have got in whole.
    EXPECT_GE(load.markers.All().size(), (kept - 1) / 97 + 1);
    EXPECT_LE(load.markers.All().size(), kept / 97 + 1);
    std::vector<SampleRecord> rows;
    load.records->Read(0, static_cast<size_t>(kept) + 1, rows);
    ASSERT_EQ(rows.size(), kept);
    for (uint64_t n = 0; n < kept; ++n) {
        const SampleRecord expected = row(n);
        ASSERT_EQ(rows[n].timeMs, expected.timeMs);
        ASSERT_EQ(rows[n].sample, expected.sample);
        ASSERT_EQ(rows[n].channel, expected.channel);
        ASSERT_EQ(rows[n].touchMask, expected.touchMask);
    }
    EXPECT_EQ(trouble.Calls(), 1);
}

// A FIFO whose reader has stopped reading: the rows pile up behind the writer, yet no Write
// waits; once the queue is full the recording ends with the trouble told, and the commit does
// not wait for the reader either. The test holds the reading end and never reads.
TEST(SampleRecorderTest, StalledFifoReaderNeverHoldsTheSamplePath)
{
    TempFolder folder;
    const std::string fifo = folder.Path("fifo.csv");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    TroubleWatch trouble;
    RecorderLimits limits;
    limits.queuedBytes = size_t(256) << 10;
    SampleRecorder recorder(trouble.Hook(), limits);
    ASSERT_TRUE(recorder.Open(fifo));
    // Far more than the pipe and the queue hold together.
    uint64_t taken = 0;
    for (uint64_t n = 0; n < 200000; ++n)
        taken += recorder.Write({n, 1, 5, 0}) ? 1 : 0;
    ASSERT_TRUE(trouble.WaitForOne());
    EXPECT_EQ(recorder.Problem(), SampleRecorder::Trouble::FellBehind);
    EXPECT_LT(taken, 200000u);
    EXPECT_EQ(recorder.Rows(), taken);
    EXPECT_FALSE(recorder.Commit()) << "the rows the reader never took are lost";
    EXPECT_FALSE(recorder.IsOpen());
    EXPECT_EQ(trouble.Calls(), 1);
    close(reader);
}

} // namespace
