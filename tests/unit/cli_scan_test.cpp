// touchtuner-cli scan against the simulated board on both links: every channel the board reports
// is visited, and each one's figures are those of its own pad, not of the channel streamed before.
#include "cli_json.h"
#include "cli_process.h"
#include "cli_usage.h"

#include "sim/SimSignal.h"

#include <gtest/gtest.h>

using namespace clitest;

namespace {

struct ScanLinkCase {
    const char* name;
    std::vector<std::string> link;
    size_t channels;  // the simulated board's
};

class CliScanTest : public ::testing::TestWithParam<ScanLinkCase> {
protected:
    void SetUp() override
    {
        if (std::string(CliProgram()).empty())
            GTEST_SKIP() << "touchtuner-cli was not built";
    }

    CliOutcome Run(const char* command, const std::vector<std::string>& more) const
    {
        std::vector<std::string> args{command};
        args.insert(args.end(), GetParam().link.begin(), GetParam().link.end());
        args.insert(args.end(), more.begin(), more.end());
        return RunCli(args);
    }
};

// The pads' baselines lie further apart than their noise, so a channel measured on another's
// samples misses its profile.
TEST_P(CliScanTest, EveryChannelIsVisitedAndMeasuredAsItsPad)
{
    const CliOutcome outcome = Run("scan", {"--sim-no-touches", "--json"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const std::vector<Printed> channels = ParseJsonArray(outcome.out);
    ASSERT_EQ(channels.size(), GetParam().channels) << outcome.out;
    std::vector<std::string> keys = kStatsKeys;
    keys.insert(keys.end(), {"mapping", "threshold", "idle_margin", "touch_margin"});
    for (size_t i = 0; i < channels.size(); ++i) {
        const Printed& channel = channels[i];
        SCOPED_TRACE("channel " + std::to_string(i + 1));
        ASSERT_EQ(channel.keys, keys) << outcome.out;
        EXPECT_EQ(channel.Number("channel"), i + 1);
        const SimChannelProfile& profile = SimSignal::Profile(int(i));
        // Untouched: every sample idle, but for the odd spike.
        EXPECT_GT(channel.Number("idle_samples"), 0);
        EXPECT_LE(channel.Number("idle_samples"), channel.Number("samples"));
        EXPECT_EQ(channel.Number("touched_samples"), 0);
        EXPECT_NEAR(channel.Number("baseline"), profile.baseline, profile.noise);
        EXPECT_LE(channel.Number("noise_pp"), 2 * profile.noise);
        EXPECT_LE(channel.Number("noise_rms"), profile.noise);
        // The threshold's room above the idle maximum, which lies within the noise of the baseline.
        const double room = channel.Number("threshold") - profile.baseline;
        EXPECT_LE(channel.Number("idle_margin"), room + profile.noise);
        EXPECT_GE(channel.Number("idle_margin"), room - profile.noise);
        for (const char* absent : {"touch_level", "delta", "snr", "pass", "suggested_threshold", "touch_margin"})
            EXPECT_EQ(channel.values.at(absent), "null") << absent;
    }
}

// The text's first columns are the board's table as read prints it.
TEST_P(CliScanTest, TheTextShowsEachChannelsMappingAndThresholdAsTheBoardHoldsThem)
{
    const CliOutcome scan = Run("scan", {"--sim-no-touches", "--dwell-ms", "200"});
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    const CliOutcome read = Run("read", {});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    const std::vector<std::string> rows = Lines(scan.out);
    const std::vector<std::string> table = Lines(read.out);
    ASSERT_EQ(rows.size(), GetParam().channels + 1) << scan.out;
    ASSERT_EQ(table.size(), GetParam().channels) << read.out;
    EXPECT_EQ(rows[0], "channel mapping threshold baseline noise_pp noise_rms touch_level delta snr pass "
                       "suggested_threshold samples");
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(rows[i + 1].substr(0, table[i].size() + 1), table[i] + " ") << rows[i + 1];
        // Untouched: the touch parts are unmeasured.
        EXPECT_NE(rows[i + 1].find(" - - - - - "), std::string::npos) << rows[i + 1];
    }
}

// A key held from the start leaves its channel never idle: the table is printed, the run fails,
// and the held channel's touch level is its pad's under a finger.
TEST_P(CliScanTest, AKeyHeldThroughoutIsPrintedAndFailsTheRun)
{
    const SimChannelProfile& profile = SimSignal::Profile(1);
    const CliOutcome outcome = Run("scan", {"--sim-no-touches", "--sim-press", "2", "--json"});
    EXPECT_EQ(outcome.exitCode, 3);
    EXPECT_EQ(outcome.err, "touchtuner-cli: channel 2 was never idle in " +
                               ParseJsonArray(outcome.out).at(1).values.at("samples") +
                               " samples: no baseline to measure the touch against\n");
    const std::vector<Printed> channels = ParseJsonArray(outcome.out);
    ASSERT_EQ(channels.size(), GetParam().channels) << outcome.out;
    EXPECT_EQ(channels[1].values.at("baseline"), "null");
    EXPECT_NEAR(channels[1].Number("touch_level"), profile.baseline + profile.fingerRise, profile.noise);
    EXPECT_NEAR(channels[0].Number("baseline"), SimSignal::Profile(0).baseline, SimSignal::Profile(0).noise);
}

const ScanLinkCase kScanLinks[] = {
    {"hid", {"--sim"}, 4},
    {"serial", {"--sim-serial"}, 4},
    {"hid_six_channels", {"--sim", "SIM0002", "--sim-second-bridge"}, 6},
};

INSTANTIATE_TEST_SUITE_P(Links, CliScanTest, ::testing::ValuesIn(kScanLinks),
                         [](const ::testing::TestParamInfo<ScanLinkCase>& info) { return std::string(info.param.name); });

TEST(CliScanUsage, OptionsOutOfRangeOrTogetherExitWithTwo)
{
    if (std::string(CliProgram()).empty())
        GTEST_SKIP() << "touchtuner-cli was not built";
    ExpectUsageFailures({
        {{"scan", "--sim", "--dwell-ms", "199"}, "--dwell-ms: 199 is out of range; give a whole number in 200..5000"},
        {{"scan", "--sim", "--dwell-ms", "5001"}, "--dwell-ms: 5001 is out of range"},
        {{"scan", "--sim", "--rounds", "0"}, "--rounds: 0 is out of range"},
        {{"scan", "--sim", "--rounds", "2", "--seconds", "3"}, "excludes"},
        {{"scan", "--sim", "--seconds", "0"}, "--seconds: '0' is not a time"},
        {{"scan"}, "choose the board"},
    });
}

} // namespace
