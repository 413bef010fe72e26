// The measure of a key's signal on generated signals whose baseline, noise and rise are known.
#include "tuning/SignalStats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

namespace {

// A key's signal: idle samples sweep baseline-noise..baseline+noise evenly, so the median is the
// baseline, max - min is 2 x noise and the standard deviation is sqrt(noise x (noise + 1) / 3);
// touched samples do the same around baseline + delta. Spikes far outside the band are mixed in.
struct GeneratedSignal {
    int baseline = 0;
    int noise = 0;
    int delta = 0;
    int touchedSweeps = 3;  // 0: the key is never touched
    int idleSweeps = 5;     // 0: the key is never idle
    int spikes = 2;
};

std::vector<TouchSample> Generate(const GeneratedSignal& signal)
{
    std::vector<TouchSample> samples;
    const auto sweep = [&](int centre, bool touched) {
        for (int offset = -signal.noise; offset <= signal.noise; ++offset)
            samples.push_back({int16_t(centre + offset), touched});
    };
    for (int i = 0; i < signal.idleSweeps; ++i)
        sweep(signal.baseline, false);
    for (int i = 0; i < signal.touchedSweeps; ++i)
        sweep(signal.baseline + signal.delta, true);
    for (int i = 0; i < signal.spikes; ++i) {
        // Spikes land between the others, in either touch state and on either side of the band.
        const auto at = samples.begin() + long(samples.size() * (i + 1) / (signal.spikes + 1));
        samples.insert(at, {int16_t(i % 2 ? -600 : 600), i % 3 == 0});
    }
    return samples;
}

struct Expected {
    std::optional<double> baseline;
    std::optional<int> noisePp;
    std::optional<double> noiseRms;
    std::optional<double> touchLevel;
    std::optional<double> delta;
    std::optional<double> snr;
    std::optional<bool> pass;
    std::optional<int> suggested;
    std::optional<bool> crowded;
};

struct StatsCase {
    const char* name;
    GeneratedSignal signal;
    SignalSettings settings;
    Expected expected;
};

void ExpectNear(const std::optional<double>& actual, const std::optional<double>& expected, const char* part)
{
    ASSERT_EQ(actual.has_value(), expected.has_value()) << part;
    if (expected) {
        EXPECT_NEAR(*actual, *expected, 1e-3) << part;
    }
}

TEST(SignalStatsTest, MeasuresGeneratedSignals)
{
    const SignalSettings defaults;
    const std::nullopt_t none = std::nullopt;
    const StatsCase cases[] = {
        {"Clean", {20, 3, 100}, defaults, {20, 6, 2.0, 120, 100, 16.667, true, 70, false}},
        {"NoisySnrBelowFive", {20, 15, 100}, defaults, {20, 30, 8.944, 120, 100, 3.333, false, 70, false}},
        {"NoTouch", {20, 3, 100, 0}, defaults, {20, 6, 2.0, none, none, none, none, none, none}},
        {"NeverIdle", {20, 3, 100, 3, 0}, defaults, {none, none, none, 120, none, none, none, none, none}},
        // Half the rise lies below the board's lowest threshold: clamped, and then above the touch.
        {"TouchBelowThirty", {5, 2, 20}, defaults, {5, 4, 1.414, 25, 20, 5.0, true, 30, true}},
        {"NegativeSamples", {-60, 4, 150}, defaults, {-60, 8, 2.582, 90, 150, 18.75, true, 30, false}},
        // A flat idle signal counts as one count of noise.
        {"ConstantIdle", {40, 0, 60}, defaults, {40, 0, 0.0, 100, 60, 60.0, true, 70, false}},
        {"ConstantThroughout", {40, 0, 0}, defaults, {40, 0, 0.0, 40, 0, 0.0, false, 40, true}},
        // Half way up lies within one noise band of the idle maximum.
        {"Flagged", {20, 10, 50}, defaults, {20, 20, 6.055, 70, 50, 2.5, false, 45, true}},
        {"FallingTouch", {100, 3, -60}, defaults, {100, 6, 2.0, 40, -60, -10.0, false, 70, true}},
        {"OtherSettings", {20, 3, 100}, {20.0, 0.25}, {20, 6, 2.0, 120, 100, 16.667, false, 45, false}},
        {"HighSuggestionRounds", {200, 1, 45}, {5.0, 0.9}, {200, 2, 0.816, 245, 45, 22.5, true, 241, false}},
        {"AboveTheRangeClamps", {200, 1, 45}, {5.0, 1.5}, {200, 2, 0.816, 245, 45, 22.5, true, 255, true}},
    };
    for (const StatsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TouchSample> samples = Generate(c.signal);
        const SignalStats stats = MeasureSignal(samples, c.settings);
        const size_t sweep = size_t(2 * c.signal.noise + 1);
        EXPECT_EQ(stats.samples, samples.size());
        EXPECT_EQ(stats.spikes, size_t(c.signal.spikes));
        EXPECT_EQ(stats.idleSamples, sweep * c.signal.idleSweeps);
        EXPECT_EQ(stats.touchedSamples, sweep * c.signal.touchedSweeps);
        ExpectNear(stats.baseline, c.expected.baseline, "baseline");
        EXPECT_EQ(stats.noisePp, c.expected.noisePp);
        ExpectNear(stats.noiseRms, c.expected.noiseRms, "noise_rms");
        ExpectNear(stats.touchLevel, c.expected.touchLevel, "touch_level");
        ExpectNear(stats.delta, c.expected.delta, "delta");
        ExpectNear(stats.snr, c.expected.snr, "snr");
        EXPECT_EQ(stats.pass, c.expected.pass);
        EXPECT_EQ(stats.suggestedThreshold, c.expected.suggested);
        EXPECT_EQ(stats.suggestionCrowded, c.expected.crowded);
    }
}

// Medians and the peak-to-peak noise come out exact, halves included; the band's own edges count.
TEST(SignalStatsTest, ExactOnIntegerSamplesAndKeepsTheBandEdges)
{
    const std::vector<TouchSample> samples = {
        {-249, false}, {250, false}, {249, false}, {-250, false}, {7, false}, {8, false},
        {101, true},   {102, true},  {32767, true}, {-32768, true},
    };
    const SignalStats stats = MeasureSignal(samples);
    EXPECT_EQ(stats.spikes, 4u);
    EXPECT_EQ(stats.idleSamples, 4u);
    EXPECT_EQ(stats.touchedSamples, 2u);
    EXPECT_EQ(stats.baseline, 7.5);
    EXPECT_EQ(stats.noisePp, 498);
    EXPECT_EQ(stats.idleMax, 249);
    EXPECT_EQ(stats.touchLevel, 101.5);
    EXPECT_EQ(stats.delta, 94.0);
}

// A real key: the level ramps up and down over 20 samples, and the board sets its bit only once the
// level is past half the rise. The ramps belong to neither state, so the key measures as clean as
// its steady levels are; a light touch that never sets the bit is no idle noise either.
struct RampedKey {
    int baseline = 20;
    int rise = 120;
    int rampSamples = 20;
    int presses = 3;
    int lightTouchPeak = 0;  // a touch that stays below the board's threshold: 0 for none
};

std::vector<TouchSample> GenerateRamped(const RampedKey& key)
{
    // Noise of +-3 in a fixed order, on every sample, ramps included.
    static const int kNoise[] = {0, 1, -1, 2, -2, 3, -3};
    std::vector<TouchSample> samples;
    const auto add = [&](double level) {
        const int noise = kNoise[samples.size() % std::size(kNoise)];
        samples.push_back({int16_t(std::lround(level) + noise), level > key.baseline + key.rise / 2.0});
    };
    const auto ramp = [&](int peak, bool up) {
        for (int i = 1; i <= key.rampSamples; ++i) {
            const double part = double(up ? i : key.rampSamples - i) / key.rampSamples;
            add(key.baseline + (peak - key.baseline) * part);
        }
    };
    for (int press = 0; press < key.presses; ++press) {
        for (int i = 0; i < 100; ++i)
            add(key.baseline);
        ramp(key.baseline + key.rise, true);
        for (int i = 0; i < 100; ++i)
            add(key.baseline + key.rise);
        ramp(key.baseline + key.rise, false);
        if (key.lightTouchPeak > 0) {
            for (int i = 0; i < 30; ++i)
                add(key.baseline);
            ramp(key.lightTouchPeak, true);
            ramp(key.lightTouchPeak, false);
        }
    }
    for (int i = 0; i < 100; ++i)
        add(key.baseline);
    return samples;
}

TEST(SignalStatsTest, PressAndReleaseRampsAreNeitherIdleNorTouched)
{
    const struct {
        const char* name;
        RampedKey key;
    } cases[] = {
        {"Ramped", {}},
        {"SteepRamps", {20, 120, 2}},
        {"RampedWithLightTouches", {20, 120, 20, 3, 70}},
        {"LowRise", {40, 40, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SignalStats stats = MeasureSignal(GenerateRamped(c.key));
        ASSERT_TRUE(stats.baseline && stats.noisePp && stats.noiseRms && stats.touchLevel && stats.snr)
            << stats.idleSamples << " idle, " << stats.touchedSamples << " touched, " << stats.rampSamples << " ramp";
        EXPECT_NEAR(*stats.baseline, c.key.baseline, 1.0);
        EXPECT_NEAR(*stats.noisePp, 6, 1);
        EXPECT_NEAR(*stats.noiseRms, 2.0, 0.4);
        EXPECT_NEAR(*stats.touchLevel, c.key.baseline + c.key.rise, 2.0);
        EXPECT_NEAR(*stats.delta, c.key.rise, 3.0);
        EXPECT_NEAR(*stats.snr, c.key.rise / 6.0, c.key.rise / 6.0 * 0.2);
        EXPECT_TRUE(*stats.pass);
        EXPECT_GT(stats.rampSamples, 0u);
    }
}

TEST(SignalStatsTest, NothingToMeasureLeavesEveryPartAbsent)
{
    for (const std::vector<TouchSample>& samples :
         {std::vector<TouchSample>{}, std::vector<TouchSample>{{300, false}, {-300, true}}}) {
        const SignalStats stats = MeasureSignal(samples);
        EXPECT_EQ(stats.idleSamples + stats.touchedSamples, 0u);
        EXPECT_FALSE(stats.baseline || stats.noisePp || stats.noiseRms || stats.touchLevel || stats.delta ||
                     stats.snr || stats.pass || stats.suggestedThreshold || stats.suggestionCrowded);
    }
}

} // namespace
