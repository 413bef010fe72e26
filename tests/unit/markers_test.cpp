// Markers: their list, their rows among a recording's samples (written, read back, as a spreadsheet
// saves them again, and refused when malformed) and where they stand on a stretch of history.
#include "cli_process.h"
#include "record/MarkerCsv.h"
#include "record/MarkerPlacement.h"
#include "record/RecordingReader.h"
#include "record/SampleRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using clitest::ReadWholeFile;
using clitest::TempFolder;
using clitest::WriteWholeFile;

const std::string kHeader = "time_ms,channel,sample,touch_mask\n";

// Takes the times in the order the list holds them, without sorting, so comparing the result
// checks the list's own order.
std::vector<uint64_t> Times(const MarkerList& markers)
{
    std::vector<uint64_t> times;
    for (const Marker& marker : markers.All())
        times.push_back(marker.timeMs);
    return times;
}

// Adds the markers out of time order, with two at 300 ms, so that both the sorting and the order
// among equals show.
TEST(MarkerListTest, KeepsTimeOrderAndFindsTheNeighboursOfATime)
{
    MarkerList markers;
    markers.Add(300, "c");
    markers.Add(100, "a");
    markers.Add(300, "d");
    markers.Add(200, "b");
    EXPECT_EQ(Times(markers), (std::vector<uint64_t>{100, 200, 300, 300}));
    // "c" was added at 300 before "d", so it stays at position 2 and "d" comes last. Recordings
    // need this too, since several markers may share one time.
    EXPECT_EQ(markers.All()[3].text, "d") << "a marker at the time of another follows it";

    const auto text = [](const Marker* marker) { return marker ? marker->text : std::string("none"); };
    struct Case {
        uint64_t timeMs;
        std::string before;
        std::string after;
    };
    // Both lookups are strict: a marker at the asked time is neither before nor after it. At 100
    // the marker "a" is skipped in both directions, giving "none" and "b". At 300 both "c" and "d"
    // are skipped, and at 301 the later of the two, "d", is the one before.
    const Case cases[] = {
        {0, "none", "a"}, {100, "none", "b"}, {150, "a", "b"}, {300, "b", "none"}, {301, "d", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeMs);
        EXPECT_EQ(text(markers.Before(c.timeMs)), c.before);
        EXPECT_EQ(text(markers.After(c.timeMs)), c.after);
    }
}

TEST(MarkerListTest, ALineEndInTheTextBecomesASpace)
{
    MarkerList markers;
    // Each control character becomes one space and runs are not merged: CR and LF give two spaces,
    // the tab one, and the DEL byte one at the end. A line break left in the text would split the
    // marker's row in the file.
    EXPECT_EQ(markers.Add(5, "two\r\nlines\tand\x7f").text, "two  lines and ");
}

// A recording with markers whose texts hold commas, quotes and Chinese: each marker is a row of its
// own that reads back as it was, the samples around it untouched.
TEST(MarkerCsvTest, MarkersRoundTripThroughARecording)
{
    TempFolder folder;
    const std::string path = folder.Path("marked.csv");
    const std::vector<Marker> markers = {
        {0, "开始调试"},
        {10, "water, then \"more\" water"},
        {10, ""},
        {20, "手指 \"大\"，湿"},
        {30, "\"\""},
    };
    SampleRecorder recorder;
    ASSERT_TRUE(recorder.Open(path));
    // Samples fall at 0, 10, 20 and 30 ms with the values 100 to 130. The markers of a time are
    // written right after its sample, in list order, which fixes the row order expected below.
    for (uint64_t t = 0; t < 40; t += 10) {
        ASSERT_TRUE(recorder.Write({t, 2, int16_t(100 + t), 0}));
        for (const Marker& marker : markers) {
            if (marker.timeMs == t) {
                ASSERT_TRUE(recorder.WriteMarker(marker));
            }
        }
    }
    EXPECT_EQ(recorder.Rows(), 4u) << "markers are no samples";
    ASSERT_TRUE(recorder.Commit());

    // The text is always quoted on writing, even when empty, and each quote inside it is doubled.
    // The last marker's text is two quotes, so its field has six: four for the text and two around
    // it.
    EXPECT_EQ(ReadWholeFile(path), kHeader +
                                       "0,2,100,0\n"
                                       "0,marker,\"开始调试\"\n"
                                       "10,2,110,0\n"
                                       "10,marker,\"water, then \"\"more\"\" water\"\n"
                                       "10,marker,\"\"\n"
                                       "20,2,120,0\n"
                                       "20,marker,\"手指 \"\"大\"\"，湿\"\n"
                                       "30,2,130,0\n"
                                       "30,marker,\"\"\"\"\"\"\n");
    const RecordingLoad load = RecordingReader().Read(path);
    ASSERT_EQ(load.error, RecordingError::None) << "line " << load.line;
    EXPECT_EQ(load.markers.All(), markers);
    // Four samples come back although the file has nine data rows, so marker rows take no index
    // and the samples keep their numbers.
    ASSERT_EQ(load.records->EndIndex(), 4u);
    std::vector<SampleRecord> samples;
    load.records->Read(0, 4, samples);
    for (size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(samples[i].timeMs, 10 * i);
        EXPECT_EQ(samples[i].sample, 100 + 10 * int(i));
    }
}

// A recording without markers is the format it always was, to the byte, and reads with no markers.
TEST(MarkerCsvTest, ARecordingWithoutMarkersKeepsItsFormat)
{
    TempFolder folder;
    const std::string path = folder.Path("plain.csv");
    SampleRecorder recorder;
    ASSERT_TRUE(recorder.Open(path));
    recorder.Write({0, 1, 5, 0});
    recorder.Write({7, 3, -12, 5});
    ASSERT_TRUE(recorder.Commit());
    EXPECT_EQ(ReadWholeFile(path), kHeader + "0,1,5,0\n7,3,-12,5\n");
    const RecordingLoad load = RecordingReader().Read(path);
    ASSERT_EQ(load.error, RecordingError::None);
    EXPECT_TRUE(load.markers.Empty());
}

// What a spreadsheet may make of the rows when it saves the file again: the text unquoted when it
// needs no quotes, line ends of its own, a byte-order mark.
TEST(MarkerCsvTest, MarkerRowsAsASpreadsheetSavesThemAreRead)
{
    TempFolder folder;
    const std::string path = folder.Path("saved.csv");
    // The marker at 15 ms follows a sample at 20 ms, so a marker's time may run behind the row
    // above it. Its empty text still needs the second comma. The last row has no line end and must
    // be read all the same.
    WriteWholeFile(path, "\xEF\xBB\xBF" + std::string("time_ms,channel,sample,touch_mask\r\n") +
                             "0,1,5,0\r\n12,marker,wet panel\r\n20,1,6,0\r\n15,marker,\r\n25,marker,\"a, b\"");
    const RecordingLoad load = RecordingReader().Read(path);
    ASSERT_EQ(load.error, RecordingError::None) << "line " << load.line;
    EXPECT_EQ(load.markers.All(), (std::vector<Marker>{{12, "wet panel"}, {15, ""}, {25, "a, b"}}));
    EXPECT_EQ(load.records->EndIndex(), 2u);
}

TEST(MarkerCsvTest, MalformedMarkerRowsAreRefusedWithTheirLine)
{
    struct Case {
        const char* name;
        std::string rows;
        RecordingError error;
        uint64_t line;
    };
    const Case cases[] = {
        {"UnclosedQuote", "0,1,5,0\n5,marker,\"wet\n", RecordingError::BadQuotes, 3},
        {"QuoteInsideQuotes", "0,1,5,0\n5,marker,\"a\"b\"\n", RecordingError::BadQuotes, 3},
        {"QuoteInUnquotedText", "0,1,5,0\n5,marker,a\"b\n", RecordingError::BadQuotes, 3},
        {"TwoTexts", "0,1,5,0\n5,marker,a,b\n", RecordingError::FieldCount, 3},
        {"NoText", "0,1,5,0\n5,marker\n", RecordingError::FieldCount, 3},
        {"TimeNotANumber", "0,1,5,0\nsoon,marker,\"a\"\n", RecordingError::NotANumber, 3},
        {"NegativeTime", "0,1,5,0\n-5,marker,\"a\"\n", RecordingError::OutOfRange, 3},
        {"MarkersWithoutSamples", "5,marker,\"a\"\n", RecordingError::Empty, 3},
        {"AnotherKind", "0,1,5,0\n5,note,\"a\"\n", RecordingError::NotANumber, 3},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Path(std::string(c.name) + ".csv");
        WriteWholeFile(path, kHeader + c.rows);
        const RecordingLoad load = RecordingReader().Read(path);
        EXPECT_EQ(load.error, c.error);
        EXPECT_EQ(load.line, c.line);
    }
}

// Samples at 1000, 1010, ... 1090 ms, numbered 0 to 9.
TEST(MarkerPlacementTest, MarkersStandAtTheFirstSampleAtOrAfterTheirTime)
{
    SampleHistory history(100);
    for (uint64_t n = 0; n < 10; ++n)
        history.Append({1000 + 10 * n, 1, 0, 0});
    MarkerList markers;
    // Each text is its marker's time, so a placed marker can be told from its text alone.
    for (const uint64_t time : {990, 1000, 1015, 1050, 1090, 1095})
        markers.Add(time, std::to_string(time));

    struct Case {
        uint64_t first;
        uint64_t end;
        std::vector<uint64_t> indexes;
        std::vector<std::string> texts;
    };
    // The end index is exclusive. Over 0 to 10, 1015 lands on index 2, the sample at 1020. 990 is
    // left out because it precedes the first sample, and 1095 because no sample follows it. Over 3
    // to 5 the samples are 1030 and 1040, so 1015 is too early and 1050 too late.
    const Case cases[] = {
        {0, 10, {0, 2, 5, 9}, {"1000", "1015", "1050", "1090"}},
        {2, 6, {5}, {"1050"}},  // 1015 lies before the stretch's first sample
        {3, 5, {}, {}},
        {6, 100, {9}, {"1090"}},   // an end past the history's
        {5, 5, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " to " + std::to_string(c.end));
        std::vector<uint64_t> indexes;
        std::vector<std::string> texts;
        for (const PlacedMarker& placed : PlaceMarkers(history, markers, c.first, c.end)) {
            indexes.push_back(placed.index);
            texts.push_back(placed.marker->text);
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(indexes, c.indexes);
    }
}

} // namespace
