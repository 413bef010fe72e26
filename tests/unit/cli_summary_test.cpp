// touchtuner-cli summary on made-up recordings: the JSON's channels, minutes and figures, the
// text's tables, and the exit codes of files that cannot be read or are no sample CSV.
#include "cli_json.h"
#include "cli_process.h"
#include "drift_recording.h"

#include <gtest/gtest.h>

using namespace clitest;
using namespace drifttest;

namespace {

const std::vector<std::string> kChannelKeys = {"channel", "samples", "minutes", "drift", "largest_step",
                                               "touches", "longest_touch_ms"};
const std::vector<std::string> kMinuteKeys = {"minute", "baseline", "noise_pp"};

struct SummaryChannel {
    Printed figures;               // "minutes" replaced by its place in minutes
    std::vector<Printed> minutes;  // one per minute
};

// The array of channel objects, each holding one flat array of minute objects.
std::vector<SummaryChannel> ParseSummary(std::string text)
{
    const std::string key = "\"minutes\":[";
    std::vector<std::vector<Printed>> minuteArrays;
    for (size_t at; (at = text.find(key)) != std::string::npos;) {
        const size_t open = at + key.size() - 1;
        const size_t close = text.find(']', open);
        minuteArrays.push_back(ParseJsonArray(text.substr(open, close + 1 - open) + "\n"));
        text.replace(open, close + 1 - open, std::to_string(minuteArrays.size() - 1));
    }
    std::vector<SummaryChannel> channels;
    for (const Printed& figures : ParseJsonArray(text))
        channels.push_back({figures, minuteArrays.at(static_cast<size_t>(figures.Number("minutes")))});
    return channels;
}

class CliSummaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::string(CliProgram()).empty())
            GTEST_SKIP() << "touchtuner-cli was not built";
        // Channel 6 for three minutes rising by 3 a minute, the second held down throughout and a
        // short press in the third; then the stream on channel 2 for two steady minutes.
        const DriftScenario first{6, 0, 3 * 60000, 100, 3, 0, 0, {{59000, 62000}, {150000, 700}}};
        const DriftScenario second{2, 3 * 60000, 2 * 60000, 40, 0, 0, 0, {}};
        const std::string secondCsv = DriftRecordingCsv(second);
        WriteWholeFile(Path(), DriftRecordingCsv(first) + secondCsv.substr(secondCsv.find('\n') + 1));
    }

    std::string Path() const { return m_folder.Path("drift.csv"); }

private:
    TempFolder m_folder;
};

TEST_F(CliSummaryTest, JsonHasAnObjectPerChannelWithItsMinutes)
{
    const CliOutcome outcome = RunCli({"summary", Path(), "--json"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const std::vector<SummaryChannel> channels = ParseSummary(outcome.out);
    ASSERT_EQ(channels.size(), 2u) << outcome.out;
    for (const SummaryChannel& channel : channels) {
        EXPECT_EQ(channel.figures.keys, kChannelKeys);
        for (const Printed& minute : channel.minutes)
            EXPECT_EQ(minute.keys, kMinuteKeys);
    }

    const SummaryChannel& steady = channels[0];
    EXPECT_EQ(steady.figures.Number("channel"), 2);
    EXPECT_EQ(steady.figures.Number("samples"), 2 * 60000 / kPeriodMs);
    ASSERT_EQ(steady.minutes.size(), 2u);
    EXPECT_EQ(steady.minutes[0].Number("minute"), 3);
    EXPECT_EQ(steady.minutes[1].Number("minute"), 4);
    EXPECT_EQ(steady.minutes[0].Number("baseline"), 40);
    EXPECT_EQ(steady.minutes[0].Number("noise_pp"), kNoisePp);
    EXPECT_EQ(steady.figures.Number("drift"), 0);
    EXPECT_EQ(steady.figures.Number("largest_step"), 0);
    EXPECT_EQ(steady.figures.Number("touches"), 0);
    EXPECT_EQ(steady.figures.Number("longest_touch_ms"), 0);

    const SummaryChannel& rising = channels[1];
    EXPECT_EQ(rising.figures.Number("channel"), 6);
    ASSERT_EQ(rising.minutes.size(), 3u);
    // The minute the key was held has no idle level: the drift runs from minute 0 to minute 2.
    EXPECT_EQ(rising.minutes[1].values.at("baseline"), "null");
    EXPECT_EQ(rising.minutes[1].values.at("noise_pp"), "null");
    EXPECT_NEAR(rising.figures.Number("drift"), 6, 1);
    EXPECT_NEAR(rising.figures.Number("largest_step"), 6, 1);
    EXPECT_EQ(rising.figures.Number("touches"), 2);
    EXPECT_EQ(rising.figures.Number("longest_touch_ms"), 62000);
}

TEST_F(CliSummaryTest, TextShowsTheChannelsThenTheirMinutes)
{
    const CliOutcome outcome = RunCli({"summary", Path()});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const std::vector<std::string> lines = Lines(outcome.out);
    // A header and two channels, a blank line, a header and five minutes.
    ASSERT_EQ(lines.size(), 10u) << outcome.out;
    EXPECT_EQ(lines[0], "channel  samples  minutes  drift  largest_step  touches  longest_touch_ms");
    EXPECT_EQ(lines[1], "      2    24000        2      0             0        0                 0");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "channel  minute  baseline  noise_pp");
    EXPECT_EQ(lines[8], "      6       1         -         -");
    EXPECT_EQ(lines[9].substr(0, 15), "      6       2");
}

// A recording with markers: the text lists them after the tables, the JSON stays the channels'.
TEST_F(CliSummaryTest, TheTextListsTheMarkersOfTheFile)
{
    std::string text = ReadWholeFile(Path());
    const size_t secondRow = text.find('\n', text.find('\n') + 1) + 1;
    text.insert(secondRow, "0,marker,\"开始调试\"\n");
    text += "125000,marker,\"water, \"\"lots\"\"\"\n";
    const std::string marked = Path() + ".marked.csv";
    WriteWholeFile(marked, text);

    const CliOutcome plain = RunCli({"summary", Path()});
    const CliOutcome outcome = RunCli({"summary", marked});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, plain.out + "\n"
                                       "time_ms  marker\n"
                                       "      0  开始调试\n"
                                       " 125000  water, \"lots\"\n");
    const CliOutcome json = RunCli({"summary", "--json", marked});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json.out, RunCli({"summary", "--json", Path()}).out);
}

TEST_F(CliSummaryTest, FilesThatCannotBeSummarisedFailWithTheirExitCode)
{
    const std::string bad = Path() + ".bad";
    WriteWholeFile(bad, "time_ms,channel,sample,touch_mask\n0,1,100,0\n5,1,abc,0\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {"missing", {"summary", Path() + ".none"}, 4, "cannot read recording " + Path() + ".none"},
        {"a folder", {"summary", "."}, 4, ". is not a regular file"},
        {"no number", {"summary", bad, "--json"}, 2, bad + ":3: not a number"},
        {"no file named", {"summary", "--json"}, 2, "file is required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliOutcome outcome = RunCli(c.args);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "touchtuner-cli: " + c.message + "\n");
    }
}

} // namespace
