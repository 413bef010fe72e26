/*
 * Writes CSV texts into a temporary folder, loads them with RecordingReader and compares the
 * records, or the error and its line, with what the text calls for. Files are read with several
 * chunk sizes, because the result must not depend on where a chunk border cuts a line. The
 * progress callback reports bytes done and also steers the load: returning false cancels it.
 * RecordingLoadTask is run with load functions supplied by the test, so waiting and cancelling can
 * be checked without a file.
 */
#include "record/RecordingLoadTask.h"
#include "record/RecordingReader.h"

#include "cli_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

using clitest::TempFolder;
using clitest::WriteWholeFile;

const std::string kHeader = "time_ms,channel,sample,touch_mask\n";

// SIZE_MAX asks for more records than there can be, so Read hands over everything from index 0 on.
std::vector<SampleRecord> AllOf(const SampleHistory& history)
{
    std::vector<SampleRecord> records;
    history.Read(0, SIZE_MAX, records);
    return records;
}

TEST(RecordingReaderTest, MalformedFilesAreRefusedWithTheirLine)
{
    struct Case {
        const char* name;
        std::string text;
        RecordingError error;
        uint64_t line;
    };
    const Case cases[] = {
        {"EmptyFile", "", RecordingError::Empty, 1},
        {"HeaderOnly", kHeader, RecordingError::Empty, 2},
        {"HeaderWithoutLineEnd", "time_ms,channel,sample,touch_mask", RecordingError::Empty, 2},
        {"OtherHeader", "time,channel,sample,mask\n0,1,5,0\n", RecordingError::BadHeader, 1},
        {"NoHeader", "0,1,5,0\n", RecordingError::BadHeader, 1},
        {"ShortLine", kHeader + "0,1,5,0\n10,1,6\n20,1,7,0\n", RecordingError::FieldCount, 3},
        {"HeaderAndBlankLinesOnly", kHeader + "\n \r\n", RecordingError::Empty, 4},
        {"BadRowAfterBlankLines", kHeader + "0,1,5,0\n\n\t\n20,1,x,0\n", RecordingError::NotANumber, 5},
        {"LongLine", kHeader + "0,1,5,0,9\n", RecordingError::FieldCount, 2},
        {"NotANumber", kHeader + "0,1,5,0\n10,1,5,0\n20,1,five,0\n", RecordingError::NotANumber, 4},
        {"LastLineWithoutEndIsRead", kHeader + "0,1,5,0\n10,1,x", RecordingError::NotANumber, 3},
        {"ChannelZero", kHeader + "0,0,5,0\n", RecordingError::OutOfRange, 2},
        {"TimeGoesBack", kHeader + "0,1,5,0\n20,1,5,0\n10,1,5,0\n", RecordingError::TimeGoesBack, 4},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Path(std::string(c.name) + ".csv");
        WriteWholeFile(path, c.text);
        // Small chunks as well, so the bad line lies across a chunk border in some cases.
        for (const size_t chunk : {RecordingReader::kDefaultChunkBytes, size_t(40)}) {
            // The empty braces pass no progress callback; the reader has to work without one.
            const RecordingLoad load = RecordingReader({}, chunk).Read(path);
            EXPECT_EQ(load.error, c.error) << "chunk " << chunk;
            EXPECT_EQ(load.line, c.line) << "chunk " << chunk;
            // A failed load gives no partial result, even where good rows came before the bad one,
            // as in ShortLine.
            EXPECT_EQ(load.records, nullptr);
        }
    }
    // A path that does not exist is Unreadable, which is kept apart from NotAFile for things that
    // exist but are not regular files.
    EXPECT_EQ(RecordingReader().Read(folder.Path("missing.csv")).error, RecordingError::Unreadable);
}

// A FIFO's open waits for a writer and its reads for data: it, a device and a folder are refused
// before the reader could be held. The test keeps the FIFO open for writing so that a reader that
// opened it anyway would not hang but read nothing from it.
TEST(RecordingReaderTest, AnythingButARegularFileIsRefusedUnopened)
{
    TempFolder folder;
    const std::string fifo = folder.Path("fifo.csv");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening for writing alone with O_NONBLOCK fails while nobody reads the FIFO. On Linux O_RDWR
    // succeeds at once, since the descriptor is its own reader.
    const int writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    for (const std::string& path : {fifo, std::string("/dev/null"), folder.Path("")}) {
        SCOPED_TRACE(path);
        const RecordingLoad load = RecordingReader().Read(path);
        EXPECT_EQ(load.error, RecordingError::NotAFile);
        EXPECT_EQ(load.records, nullptr);
    }
    close(writer);
}

// A load held by the system (here: until the test lets it go) is left behind by Cancel at once.
TEST(RecordingReaderTest, CancelEndsTheWaitForALoadThatIsHeld)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> ended;
    std::future<void> loadEnded = ended.get_future();
    {
        // The lambda keeps its own copy of the shared future, but refers to ended, which must
        // therefore live until the load has run to its end. The result of progress is ignored on
        // purpose, so this load does not react to being cancelled.
        RecordingLoadTask task([released, &ended](const RecordingReader::Progress& progress) {
            progress(10, 100);
            released.wait();
            RecordingLoad load;
            load.records = std::make_unique<SampleHistory>(1);
            load.records->Append(SampleRecord{0, 1, 5, 0});
            ended.set_value();
            return load;
        });
        EXPECT_FALSE(task.Finished());
        // The load function still waits for release here. Finished turns true all the same, and
        // Take gives Cancelled without the record which that function will return later.
        task.Cancel();
        EXPECT_TRUE(task.Finished());
        const RecordingLoad load = task.Take();
        EXPECT_EQ(load.error, RecordingError::Cancelled);
        EXPECT_EQ(load.records, nullptr);
    }
    // The task is gone; the held load still ends by itself.
    release.set_value();
    // The load left behind still uses ended. Without this wait the test could return and destroy
    // the promise before the load sets it.
    loadEnded.wait();

    RecordingLoadTask whole([](const RecordingReader::Progress& progress) {
        RecordingLoad load;
        load.records = std::make_unique<SampleHistory>(1);
        // progress returns true as long as nobody has cancelled, so this load ends with None.
        load.error = progress(100, 100) ? RecordingError::None : RecordingError::Cancelled;
        return load;
    });
    while (!whole.Finished())
        std::this_thread::yield();
    // The share is bytes done over total, here 100 of 100.
    EXPECT_DOUBLE_EQ(whole.Share(), 1.0);
    EXPECT_EQ(whole.Take().error, RecordingError::None);
}

TEST(RecordingReaderTest, ReadsEveryRowAcrossChunkBordersAndLineEndStyles)
{
    std::string unix = kHeader;
    std::vector<SampleRecord> written;
    for (int n = 0; n < 500; ++n) {
        // Samples run from -200 to 199 and times from 0 to 2495, so rows differ in length and
        // chunk borders fall at changing places within them. For n = 7 the row is "35,8,-109,7".
        written.push_back(SampleRecord{uint64_t(n) * 5, n % 10 + 1, int16_t(n * 13 % 400 - 200), uint16_t(n % 1024)});
        const SampleRecord& r = written.back();
        unix += std::to_string(r.timeMs) + "," + std::to_string(r.channel) + "," + std::to_string(r.sample) + "," +
                std::to_string(r.touchMask) + "\n";
    }
    std::string windows;
    for (const char c : unix)
        windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Empty lines, lines of blanks and a blank line end, after the header, among the rows and at the end.
    std::string blankLines = kHeader + "\n";
    // Two blank lines, one of them with a space, a tab and a carriage return, follow rows 0, 97,
    // 194 and so on. Each row ends in a line feed, so find succeeds every time and start moves on
    // to the next row.
    for (size_t start = kHeader.size(), row = 0; start < unix.size(); ++row) {
        const size_t end = unix.find('\n', start) + 1;
        blankLines += unix.substr(start, end - start) + (row % 97 == 0 ? " \t\r\n\n" : "");
        start = end;
    }
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"Unix", unix},
        {"Windows", windows},
        {"ByteOrderMark", "\xEF\xBB\xBF" + unix},
        {"NoFinalLineEnd", unix.substr(0, unix.size() - 1)},
        {"BlankLines", blankLines},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        const std::string path = folder.Path(std::string(c.name) + ".csv");
        WriteWholeFile(path, c.text);
        // The header takes 34 bytes and the first row, "0,1,-200,0", another 11 with its line
        // feed, so in the Unix text the first 40-byte chunk ends inside that row. The other sizes
        // shift the borders to other characters.
        for (const size_t chunk : {RecordingReader::kDefaultChunkBytes, size_t(40), size_t(41), size_t(97)}) {
            SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
            const RecordingLoad load = RecordingReader({}, chunk).Read(path);
            ASSERT_EQ(load.error, RecordingError::None) << "line " << load.line;
            const std::vector<SampleRecord> read = AllOf(*load.records);
            ASSERT_EQ(read.size(), written.size());
            for (size_t i = 0; i < read.size(); ++i) {
                ASSERT_EQ(read[i].timeMs, written[i].timeMs) << i;
                ASSERT_EQ(read[i].channel, written[i].channel) << i;
                ASSERT_EQ(read[i].sample, written[i].sample) << i;
                ASSERT_EQ(read[i].touchMask, written[i].touchMask) << i;
            }
        }
    }
}

TEST(RecordingReaderTest, ReportsProgressAndStopsWhenCancelled)
{
    TempFolder folder;
    std::string text = kHeader;
    for (int n = 0; n < 1000; ++n)
        text += std::to_string(n) + ",1,10,0\n";
    const std::string path = folder.Path("long.csv");
    WriteWholeFile(path, text);

    std::vector<uint64_t> seen;
    const RecordingLoad whole = RecordingReader(
                                    [&](uint64_t done, uint64_t total) {
                                        EXPECT_EQ(total, text.size());
                                        seen.push_back(done);
                                        return true;
                                    },
                                    1000)
                                    .Read(path);
    ASSERT_EQ(whole.error, RecordingError::None);
    EXPECT_EQ(whole.records->EndIndex(), 1000u);
    // The text has 10924 bytes, so chunks of 1000 must bring at least 10 reports. The count is a
    // lower limit and leaves room for extra calls, and is_sorted accepts the same value twice in a
    // row.
    ASSERT_GE(seen.size(), text.size() / 1000);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), text.size());

    int calls = 0;
    // The callback allows two calls and refuses the third. As the file needs more than three
    // chunks, the refusal comes midway, and a count of exactly 3 proves that the reader did not go
    // on after it.
    const RecordingLoad cancelled = RecordingReader([&](uint64_t, uint64_t) { return ++calls < 3; }, 1000).Read(path);
    EXPECT_EQ(cancelled.error, RecordingError::Cancelled);
    EXPECT_EQ(cancelled.records, nullptr);
    EXPECT_EQ(calls, 3);
}

} // namespace
