#include "record/SampleRecorder.h"

#include "cli_process.h"
#include "record/RecordingReader.h"

#include <gtest/gtest.h>

#include <filesystem>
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
    SampleRecorder recorder(64);  // the header and three short rows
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

// A disk that refuses the rows makes the recording a failure, not a short file reported as saved.
TEST(SampleRecorderTest, RefusedWriteFailsTheCommit)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    SampleRecorder recorder;
    ASSERT_TRUE(recorder.Open("/dev/full"));
    bool refused = false;
    for (uint64_t n = 0; n < 10000 && !refused; ++n)
        refused = !recorder.Write({n, 1, 5, 0});
    EXPECT_TRUE(refused) << "the rows past the first full piece are refused";
    EXPECT_FALSE(recorder.Commit());
}

} // namespace
