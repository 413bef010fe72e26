// touchtuner-cli stats against the simulated board on both links: a key held part of the run gives
// the channel's known baseline, noise and rise; no press leaves the touched parts empty.
#include "cli_board.h"
#include "cli_json.h"
#include "cli_process.h"
#include "cli_usage.h"

#include "sim/SimSignal.h"

#include <gtest/gtest.h>

using namespace clitest;

namespace {

// "name value" lines.
Printed ParseTextLines(const std::string& text)
{
    Printed printed;
    for (const std::string& line : Lines(text)) {
        const size_t space = line.find(' ');
        EXPECT_TRUE(space != std::string::npos && line.find(' ', space + 1) == std::string::npos) << line;
        printed.keys.push_back(line.substr(0, space));
        printed.values[line.substr(0, space)] = line.substr(space + 1);
    }
    return printed;
}

struct StatsLinkCase {
    const char* name;
    const char* link;
    int channel;  // 1-based
};

class CliStatsTest : public ::testing::TestWithParam<StatsLinkCase> {
protected:
    void SetUp() override
    {
        if (std::string(CliProgram()).empty())
            GTEST_SKIP() << "touchtuner-cli was not built";
    }

    CliOutcome Stats(const std::vector<std::string>& more) const
    {
        std::vector<std::string> args{"stats", GetParam().link, "--channel", std::to_string(GetParam().channel),
                                      "--sim-no-touches"};
        args.insert(args.end(), more.begin(), more.end());
        return RunCli(args);
    }
};

// The key is held from 1.2 s after the board's first sample, so the first part of the stream is idle
// however long the program took to start; a count of samples, not a time, ends the run, so the key
// is held for the rest of it (at most 240 samples come in 1.2 s).
TEST_P(CliStatsTest, AKeyPressedPartOfTheRunGivesTheChannelsBaselineNoiseAndRise)
{
    const int channel = GetParam().channel;
    const SimChannelProfile& profile = SimSignal::Profile(channel - 1);
    const CliOutcome outcome =
        Stats({"--samples", "500", "--sim-press", std::to_string(channel) + "@1200", "--json"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const bool noisy = channel - 1 == SimSignal::kNoisyChannel;
    // Half way up lies within a noise band of the idle maximum: said, not hidden.
    if (noisy) {
        ASSERT_EQ(Lines(outcome.err).size(), 1u) << outcome.err;
        EXPECT_NE(outcome.err.find("warning: channel " + std::to_string(channel) + ": the suggested threshold"),
                  std::string::npos)
            << outcome.err;
    } else {
        EXPECT_EQ(outcome.err, "");
    }
    const Printed stats = ParseJsonObject(outcome.out);
    ASSERT_EQ(stats.keys, kStatsKeys) << outcome.out;

    EXPECT_EQ(stats.Number("channel"), channel);
    const double idle = stats.Number("idle_samples");
    const double touched = stats.Number("touched_samples");
    EXPECT_GT(idle, 20);
    EXPECT_GT(touched, 20);
    // Spikes and the samples on the press's ramps are the only ones not counted; the board's key
    // ramps over 30 ms, up and down.
    const double ramp = stats.Number("ramp_samples");
    EXPECT_LE(ramp, 2 * 30 / 5 + 2);
    EXPECT_GE(stats.Number("samples"), idle + touched + ramp);
    EXPECT_LE(stats.Number("samples"), idle + touched + ramp + 5);

    const double noise = profile.noise;
    const double baseline = stats.Number("baseline");
    const double pp = stats.Number("noise_pp");
    EXPECT_NEAR(baseline, profile.baseline, noise);
    EXPECT_GT(pp, 0);
    EXPECT_LE(pp, 2 * noise);
    EXPECT_GT(stats.Number("noise_rms"), 0);
    EXPECT_LE(stats.Number("noise_rms"), noise);
    EXPECT_NEAR(stats.Number("touch_level"), profile.baseline + profile.fingerRise, noise);
    EXPECT_NEAR(stats.Number("delta"), profile.fingerRise, 2 * noise);
    const double snr = stats.Number("snr");
    EXPECT_NEAR(snr, stats.Number("delta") / pp, 1e-3);
    EXPECT_EQ(stats.values.at("pass"), snr >= 5 ? "true" : "false");
    EXPECT_EQ(stats.values.at("pass"), noisy ? "false" : "true");
    EXPECT_NEAR(stats.Number("suggested_threshold"), profile.baseline + profile.fingerRise / 2.0, 2 * noise);
}

TEST_P(CliStatsTest, NoPressLeavesTheTouchedPartsEmpty)
{
    const SimChannelProfile& profile = SimSignal::Profile(GetParam().channel - 1);
    const CliOutcome outcome = Stats({"--samples", "120"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const Printed stats = ParseTextLines(outcome.out);
    ASSERT_EQ(stats.keys, kStatsKeys) << outcome.out;
    EXPECT_EQ(stats.Number("samples"), 120);
    EXPECT_EQ(stats.Number("touched_samples"), 0);
    EXPECT_NEAR(stats.Number("baseline"), profile.baseline, profile.noise);
    EXPECT_LE(stats.Number("noise_pp"), 2 * profile.noise);
    for (const char* absent : {"touch_level", "delta", "snr", "pass", "suggested_threshold"})
        EXPECT_EQ(stats.values.at(absent), "-") << absent;

    const CliOutcome json = Stats({"--samples", "30", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(ParseJsonObject(json.out).values.at("suggested_threshold"), "null");
}

TEST_P(CliStatsTest, AKeyHeldThroughoutLeavesNoIdleSampleAndFails)
{
    const CliOutcome outcome = Stats({"--samples", "30", "--sim-press", std::to_string(GetParam().channel)});
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_EQ(outcome.out, "");
    ASSERT_EQ(Lines(outcome.err).size(), 1u) << outcome.err;
    EXPECT_NE(outcome.err.find("never idle"), std::string::npos) << outcome.err;
}

// The noisy channel on one link, a clean one on the other.
const StatsLinkCase kStatsLinks[] = {
    {"hid_noisy", "--sim", SimSignal::kNoisyChannel + 1},
    {"serial_clean", "--sim-serial", 2},
};

INSTANTIATE_TEST_SUITE_P(Links, CliStatsTest, ::testing::ValuesIn(kStatsLinks),
                         [](const ::testing::TestParamInfo<StatsLinkCase>& info) { return std::string(info.param.name); });

TEST(CliStatsUsage, MissingOrMisplacedOptionsExitWithTwo)
{
    if (std::string(CliProgram()).empty())
        GTEST_SKIP() << "touchtuner-cli was not built";
    ExpectUsageFailures({
        {{"stats", "--sim", "--samples", "10"}, "--channel"},
        {{"stats", "--sim", "--channel", "1"}, "give --seconds S or --samples N"},
        {{"stats", "--sim", "--channel", "1", "--seconds", "1", "--samples", "10"}, "excludes"},
        {{"stats", "--sim", "--channel", "11", "--samples", "10"}, "--channel"},
        {{"stats", "--usb", "--channel", "1", "--samples", "10", "--sim-press", "1"}, "go with --sim"},
        {{"stats", "--sim", "--channel", "1", "--samples", "10", "--sim-press", "11"}, "--sim-press 11"},
        {{"stats", "--sim", "--channel", "1", "--samples", "10", "--sim-press", "1@soon"}, "--sim-press 1@soon"},
        // The stream's own checks, in the same words, and no bound of a double's size.
        {{"stats", "--sim", "--channel", "1", "--seconds", "nan"}, "--seconds: 'nan' is not a time"},
        {{"stats", "--sim", "--channel", "1", "--seconds", "inf"}, "--seconds: 'inf' is not a time"},
        {{"stats", "--sim", "--channel", "1", "--seconds", "0"}, "--seconds: '0' is not a time"},
        {{"stats", "--sim", "--channel", "1", "--samples", "99999999999999999999999"},
         "--samples: 99999999999999999999999 is out of range; give a whole number of 1 or more"},
        {{"stats", "--sim", "--channel", "1", "--samples", "0"}, "give a whole number of 1 or more"},
        {{"stats", "--sim", "--channel", "0", "--samples", "10"}, "--channel: 0 is out of range; give a whole number in 1..10"},
    });
}

// A board that sends its table but never a sample: the missing samples are the failure, not a
// channel that was never idle.
TEST(CliStatsUsage, ABoardSendingNoSampleIsReportedAsSuch)
{
    if (std::string(CliProgram()).empty())
        GTEST_SKIP() << "touchtuner-cli was not built";
    BareLine line;
    ASSERT_FALSE(line.Path().empty());
    std::vector<uint8_t> written;
    const CliOutcome outcome = RunWithScriptedBoard({"stats", "--serial", line.Path(), "--channel", "1", "--seconds", "1"},
                                                    line, TableFrameBytes(2), written);
    EXPECT_EQ(outcome.exitCode, 3) << outcome.err;
    EXPECT_EQ(outcome.err, "touchtuner-cli: no samples received\n");
    EXPECT_EQ(outcome.out, "");
}

} // namespace
