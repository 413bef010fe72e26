// The scan of every channel against a fake clock and synthetic samples: the order and pacing of
// the selections, the samples left out, and the figures each channel keeps.
#include "tuning/ChannelScan.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::vector<ScanTarget> kTargets = {{1, 60}, {3, 70}, {4, 80}};

// A board that streams whatever channel was last selected, one sample every periodMs.
struct ScanBench {
    explicit ScanBench(const ScanSettings& settings, std::vector<ScanTarget> targets = kTargets)
        : scan(std::move(targets), settings, [this](int channel) { selected.push_back(channel); },
               [this] { return nowMs; })
    {
    }

    void Stream(uint64_t forMs, uint64_t periodMs, int16_t value = 20)
    {
        for (uint64_t end = nowMs + forMs; nowMs < end; nowMs += periodMs)
            Send(selected.empty() ? 0 : selected.back(), value, false);
    }
    void Send(int channel, int16_t value, bool touched)
    {
        SampleRecord record;
        record.channel = channel;
        record.sample = value;
        record.touchMask = touched ? uint16_t(1u << (channel - 1)) : 0;
        scan.OnSample(record);
    }

    uint64_t nowMs = 1000;
    std::vector<int> selected;
    ChannelScan scan;
};

struct PacingCase {
    const char* name;
    ScanSettings settings;
    uint64_t streamMs;
    std::vector<int> selected;  // the channels asked for, in order
    bool finished;
    size_t samplesOfFirst;  // samples measured on channel 1
};

class ChannelScanPacing : public ::testing::TestWithParam<PacingCase> {};

// Samples every 10 ms: a dwell of D ms takes D / 10 + 1 samples (the last one ends it).
TEST_P(ChannelScanPacing, SelectsTheChannelsInTurnForTheDwell)
{
    const PacingCase& c = GetParam();
    ScanBench bench(c.settings);
    bench.scan.Start(3);
    bench.Stream(c.streamMs, 10);
    EXPECT_EQ(bench.selected, c.selected);
    EXPECT_EQ(bench.scan.Finished(), c.finished);
    EXPECT_EQ(bench.scan.Running(), !c.finished);
    EXPECT_EQ(bench.scan.Figures()[0].stats.samples, c.samplesOfFirst);
}

ScanSettings Settings(uint64_t dwellMs, size_t settle, int rounds)
{
    ScanSettings settings;
    settings.dwellMs = dwellMs;
    settings.settleSamples = settle;
    settings.rounds = rounds;
    return settings;
}

const PacingCase kPacing[] = {
    // 200 ms on each: 20 samples kept less 5 settling, and after the last channel the first again.
    {"default_settle_wraps", Settings(200, 5, 0), 650, {1, 3, 4, 1}, false, 15},
    // Two rounds of three channels, then nothing more is selected however long the stream runs.
    {"rounds_finish", Settings(200, 0, 2), 5000, {1, 3, 4, 1, 3, 4}, true, 40},
    // Dwells outside 0.2..5 s are held to the nearest bound.
    {"short_dwell_is_200ms", Settings(50, 0, 0), 250, {1, 3}, false, 20},
    {"long_dwell_is_5s", Settings(60000, 0, 0), 5100, {1, 3}, false, 500},
    // A settle longer than the dwell leaves nothing, and the scan still moves on.
    {"settle_swallows_dwell", Settings(200, 50, 1), 700, {1, 3, 4}, true, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ChannelScanPacing, ::testing::ValuesIn(kPacing),
                         [](const ::testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

TEST(ChannelScan, SamplesOfAnotherChannelAreLeftOutAndDoNotEndTheDwell)
{
    ScanBench bench(Settings(200, 0, 0));
    bench.scan.Start(1);
    bench.Send(1, 20, false);
    // Late samples of a channel left before: far off, and long past the dwell.
    bench.nowMs += 1000;
    for (int i = 0; i < 10; ++i)
        bench.Send(2, 200, true);
    EXPECT_EQ(bench.selected, std::vector<int>{1});
    EXPECT_EQ(bench.scan.ScannedChannel(), 1);
    const ScanFigures first = bench.scan.Figures()[0];
    EXPECT_EQ(first.stats.samples, 1u);
    EXPECT_EQ(first.stats.baseline, 20);
}

// A board that keeps streaming channel 1 after the switch to 3: said once the limit has passed,
// and forgotten when the channel's samples come after all.
TEST(ChannelScan, ABoardThatKeepsStreamingTheOldChannelIsToldApart)
{
    ScanBench bench(Settings(200, 0, 0));
    bench.scan.Start(1);
    bench.Stream(210, 10);
    ASSERT_EQ(bench.scan.ScannedChannel(), 3);
    // The switch came with the last sample of the stream, one period ago.
    const uint64_t switched = bench.nowMs - 10;
    for (; bench.nowMs < switched + ChannelScan::kSwitchLimitMs; bench.nowMs += 10) {
        bench.Send(1, 20, false);
        ASSERT_FALSE(bench.scan.SwitchIgnored()) << bench.nowMs - switched;
    }
    bench.Send(1, 20, false);
    EXPECT_TRUE(bench.scan.SwitchIgnored());
    bench.Send(3, 20, false);
    EXPECT_FALSE(bench.scan.SwitchIgnored());
    // Once the channel has given samples, late ones of the old channel say nothing of the switch.
    bench.nowMs += ChannelScan::kSwitchLimitMs;
    bench.Send(1, 20, false);
    EXPECT_FALSE(bench.scan.SwitchIgnored());
}

TEST(ChannelScan, StopReturnsToTheChartedChannelOnlyAfterAStart)
{
    ScanBench bench(Settings(200, 0, 1));
    bench.scan.Stop();
    EXPECT_TRUE(bench.selected.empty());
    bench.scan.Start(7);
    bench.Stream(100, 10);
    bench.scan.Stop();
    EXPECT_EQ(bench.selected, (std::vector<int>{1, 7}));
    EXPECT_FALSE(bench.scan.Running());
    EXPECT_EQ(bench.scan.ScannedChannel(), 0);
    // Samples after the stop are not measured.
    bench.Send(1, 90, false);
    EXPECT_EQ(bench.scan.Figures()[0].stats.samples, 10u);
}

// Channel 3 idles around 20 (18..22), is pressed to about 100, idles, and is pressed to about 140:
// the baseline and noise come from all idle samples, the touch level from the last press only.
TEST(ChannelScan, FiguresHoldTheBaselineAndNoiseOfAllIdleSamplesAndTheLastPress)
{
    ScanBench bench(Settings(5000, 0, 0), {{3, 70}});
    bench.scan.Start(3);
    const auto idle = [&] {
        for (int round = 0; round < 5; ++round) {
            for (int offset = -2; offset <= 2; ++offset)
                bench.Send(3, int16_t(20 + offset), false);
        }
    };
    const auto press = [&](int level) {
        for (int i = 0; i < 30; ++i)
            bench.Send(3, int16_t(level + i % 3 - 1), true);
    };
    idle();
    press(100);
    idle();
    press(140);
    idle();

    const ScanFigures figures = bench.scan.Figures()[0];
    EXPECT_EQ(figures.target.channel, 3);
    EXPECT_EQ(figures.visits, 1u);
    EXPECT_EQ(figures.stats.baseline, 20);
    EXPECT_EQ(figures.stats.noisePp, 4);
    EXPECT_EQ(figures.stats.touchLevel, 140);
    EXPECT_EQ(figures.stats.delta, 120);
    EXPECT_EQ(figures.stats.snr, 30);
    EXPECT_EQ(figures.stats.pass, true);
    // Threshold 70: 48 above the idle maximum of 22, 70 below the last press.
    EXPECT_EQ(figures.idleMargin, 48);
    EXPECT_EQ(figures.touchMargin, 70);
}

TEST(ChannelScan, AThresholdOnTheWrongSideGivesANegativeMarginAndUnmeasuredPartsStayAbsent)
{
    ScanBench bench(Settings(5000, 0, 0), {{1, 15}, {2, 60}});
    bench.scan.Start(1);
    for (int i = 0; i < 20; ++i)
        bench.Send(1, int16_t(20 + i % 3), false);
    const std::vector<ScanFigures> figures = bench.scan.Figures();
    EXPECT_EQ(figures[0].idleMargin, 15 - 22);
    EXPECT_FALSE(figures[0].touchMargin);
    EXPECT_FALSE(figures[0].stats.snr);
    // Never visited: nothing measured, nothing made up.
    EXPECT_EQ(figures[1].visits, 0u);
    EXPECT_EQ(figures[1].stats.samples, 0u);
    EXPECT_FALSE(figures[1].stats.baseline);
    EXPECT_FALSE(figures[1].idleMargin);
}

// A recording of a scan played back: each channel is measured where the stream brings it, its
// first samples after a change left out, samples of channels not scanned ignored, nothing selected.
TEST(ChannelScan, FollowingAStreamMeasuresEachChannelItBrings)
{
    ScanSettings settings;
    settings.settleSamples = 2;
    ScanBench bench(settings);
    bench.scan.Follow();
    const auto stretch = [&](int channel, int16_t idle, int count) {
        for (int i = 0; i < count; ++i)
            bench.Send(channel, int16_t(idle + i % 3), false);
    };
    stretch(3, 40, 12);
    stretch(2, 90, 12);  // not a target
    stretch(1, 10, 12);
    for (int16_t level : {100, 130, 120})
        bench.Send(1, level, true);
    stretch(1, 10, 3);
    stretch(3, 40, 6);

    EXPECT_TRUE(bench.selected.empty());
    EXPECT_EQ(bench.scan.ScannedChannel(), 3);
    const std::vector<ScanFigures> figures = bench.scan.Figures();
    EXPECT_EQ(figures[0].visits, 1u);
    EXPECT_EQ(figures[0].stats.samples, 12u + 3u + 3u - 2u);
    EXPECT_EQ(figures[0].stats.baseline, 11);
    EXPECT_EQ(figures[0].pressPeak, 130);
    EXPECT_EQ(figures[0].latest, 12);
    EXPECT_EQ(figures[1].visits, 2u);
    EXPECT_EQ(figures[1].stats.samples, 12u - 2u + 6u - 2u);
    EXPECT_EQ(figures[1].stats.noisePp, 2);
    EXPECT_FALSE(figures[1].pressPeak);
    EXPECT_EQ(figures[2].visits, 0u);

    // Stopping a scan that only follows selects nothing either.
    bench.scan.Stop();
    EXPECT_TRUE(bench.selected.empty());
    EXPECT_FALSE(bench.scan.Running());
}

} // namespace
