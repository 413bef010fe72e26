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
