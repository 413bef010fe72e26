#include "record/RecordingReader.h"

#include "cli_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using clitest::TempFolder;
using clitest::WriteWholeFile;

const std::string kHeader = "time_ms,channel,sample,touch_mask\n";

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
        {"BlankLine", kHeader + "0,1,5,0\n\n20,1,7,0\n", RecordingError::NotANumber, 3},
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
            const RecordingLoad load = RecordingReader({}, chunk).Read(path);
            EXPECT_EQ(load.error, c.error) << "chunk " << chunk;
            EXPECT_EQ(load.line, c.line) << "chunk " << chunk;
            EXPECT_EQ(load.records, nullptr);
        }
    }
    EXPECT_EQ(RecordingReader().Read(folder.Path("missing.csv")).error, RecordingError::Unreadable);
    EXPECT_EQ(RecordingReader().Read(folder.Path("")).error, RecordingError::Unreadable);
}

TEST(RecordingReaderTest, ReadsEveryRowAcrossChunkBordersAndLineEndStyles)
{
    std::string unix = kHeader;
    std::vector<SampleRecord> written;
    for (int n = 0; n < 500; ++n) {
        written.push_back(SampleRecord{uint64_t(n) * 5, n % 10 + 1, int16_t(n * 13 % 400 - 200), uint16_t(n % 1024)});
        const SampleRecord& r = written.back();
        unix += std::to_string(r.timeMs) + "," + std::to_string(r.channel) + "," + std::to_string(r.sample) + "," +
                std::to_string(r.touchMask) + "\n";
    }
    std::string windows;
    for (const char c : unix)
        windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"Unix", unix},
        {"Windows", windows},
        {"ByteOrderMark", "\xEF\xBB\xBF" + unix},
        {"NoFinalLineEnd", unix.substr(0, unix.size() - 1)},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        const std::string path = folder.Path(std::string(c.name) + ".csv");
        WriteWholeFile(path, c.text);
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
    ASSERT_GE(seen.size(), text.size() / 1000);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), text.size());

    int calls = 0;
    const RecordingLoad cancelled = RecordingReader([&](uint64_t, uint64_t) { return ++calls < 3; }, 1000).Read(path);
    EXPECT_EQ(cancelled.error, RecordingError::Cancelled);
    EXPECT_EQ(cancelled.records, nullptr);
    EXPECT_EQ(calls, 3);
}

} // namespace
