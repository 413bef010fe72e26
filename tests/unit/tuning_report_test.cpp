// The guided tuning's CSV report, line by line.
#include "tuning/TuningReport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits at line feeds and drops them, so a text with or without a final line feed gives the same
// lines; the ending needs its own test below. A carriage return would stay in the line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Each offset from -noise to +noise gives one idle and one touched sample, so the idle mean is the
// baseline and the idle spread twice the noise: 20 and 3 give 17 to 23, reported as 20 and 6.
ChannelOutcome Measured(int channel, int baseline, int noise, int rise, std::vector<int> crosstalk = {})
{
    std::vector<TouchSample> samples;
    for (int offset = -noise; offset <= noise; ++offset) {
        samples.push_back({int16_t(baseline + offset), false});
        samples.push_back({int16_t(baseline + rise + offset), true});
    }
    return {channel, OutcomeKind::Measured, MeasureSignal(samples), std::move(crosstalk)};
}

TEST(TuningReportTest, WritesTheCommentTheHeaderAndARowPerChannel)
{
    // Idle samples alone still give a baseline of 22 and a spread of 4, but no delta or SNR.
    ChannelOutcome noPress{3, OutcomeKind::NoPress, MeasureSignal({{20, false}, {24, false}}), {}};
    const std::vector<ChannelOutcome> outcomes = {
        Measured(1, 20, 3, 100, {2, 4}),
        Measured(2, 30, 25, 130),
        noPress,
        {4, OutcomeKind::Skipped, {}, {}},
        // Half the rise lies below the lowest threshold: the suggestion is clamped and crowded.
        Measured(5, 5, 2, 20),
    };
    // Channel 1's suggestion was adopted over the 45 it had.
    const std::vector<ReportChannelRow> rows = {{0, 70, 45}, {1, 60, 60}, {2, 70, 70}, {7, 80, 80}, {4, 90, 90}};
    // The line feed in the link must come out as a space, or it would split the comment line.
    const ReportContext context{"/dev/ttyUSB0 115200\nextra", "2026-01-02 03:04:05", {4.5, 0.4}};

    const std::vector<std::string> lines = Lines(BuildTuningReport(context, outcomes, rows));
    const std::vector<std::string> expected = {
        "# link: /dev/ttyUSB0 115200 extra; date: 2026-01-02 03:04:05; pass_snr: 4.5; threshold_fraction: 0.4",
        "channel,mapping,baseline,noise_pp,delta,snr,result,threshold_before,current_threshold,suggested_threshold,"
        "suggestion_crowded,crosstalk",
        "1,TK0,20,6,100,16.7,pass,45,70,70,no,2 4",
        "2,TK1,30,50,130,2.6,fail,60,60,95,yes,",
        "3,TK2,22,4,-,-,no press,70,70,-,-,",
        "4,TK7,-,-,-,-,skipped,80,80,-,-,",
        "5,TK4,5,4,20,5.0,pass,90,90,30,yes,",
    };
    EXPECT_EQ(lines, expected);
}

TEST(TuningReportTest, EndsEveryLineWithALineFeed)
{
    const std::string report = BuildTuningReport({"USB", "d", {}}, {Measured(1, 20, 3, 100)}, {{0, 50, 50}});
    // Stops here on an empty report, since back() needs at least one character.
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.back(), '\n');
    EXPECT_EQ(report.find('\r'), std::string::npos);
}

} // namespace
