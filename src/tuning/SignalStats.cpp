#include "tuning/SignalStats.h"

#include "debug/SampleWindow.h"

#include <algorithm>
#include <cmath>

namespace {

// Exact for integer samples: an even count gives the mean of the middle two, a whole or a half.
double Median(std::vector<int>& values)
{
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    if (values.size() % 2 == 1)
        return values[middle];
    const int upper = values[middle];
    const int lower = *std::max_element(values.begin(), values.begin() + middle);
    return (double(lower) + double(upper)) / 2.0;
}

// The spread around the mean of all the samples (not an estimate from a sample of them).
double StandardDeviation(const std::vector<int>& values)
{
    long long sum = 0;
    for (int value : values)
        sum += value;
    const double mean = double(sum) / double(values.size());
    double squares = 0;
    for (int value : values)
        squares += (value - mean) * (value - mean);
    return std::sqrt(squares / double(values.size()));
}

void MeasureIdle(std::vector<int>& idle, SignalStats& stats)
{
    const auto [lowest, highest] = std::minmax_element(idle.begin(), idle.end());
    stats.noisePp = *highest - *lowest;
    stats.idleMax = *highest;
    stats.noiseRms = StandardDeviation(idle);
    stats.baseline = Median(idle);
}

void Suggest(const SignalSettings& settings, SignalStats& stats)
{
    // A flat idle signal still needs a count of room on either side of the threshold.
    const int noise = std::max(*stats.noisePp, 1);
    stats.snr = *stats.delta / noise;
    stats.pass = *stats.snr >= settings.passSnr;
    const double placed = *stats.baseline + settings.thresholdFraction * *stats.delta;
    // The bounds are whole numbers, so clamping before rounding gives the same as after.
    stats.suggestedThreshold =
        int(std::lround(std::clamp(placed, double(kMinSuggestedThreshold), double(kMaxSuggestedThreshold))));
    const int suggestion = *stats.suggestedThreshold;
    stats.suggestionCrowded = suggestion < *stats.idleMax + noise || suggestion > *stats.touchLevel - noise;
}

} // namespace

SignalStats MeasureSignal(const std::vector<TouchSample>& samples, const SignalSettings& settings)
{
    SignalStats stats;
    stats.samples = samples.size();
    std::vector<int> idle;
    std::vector<int> touched;
    for (const TouchSample& sample : samples) {
        if (IsSampleSpike(sample.value))
            ++stats.spikes;
        else
            (sample.touched ? touched : idle).push_back(sample.value);
    }
    stats.idleSamples = idle.size();
    stats.touchedSamples = touched.size();
    if (!idle.empty())
        MeasureIdle(idle, stats);
    if (!touched.empty())
        stats.touchLevel = Median(touched);
    if (stats.baseline && stats.touchLevel) {
        stats.delta = *stats.touchLevel - *stats.baseline;
        Suggest(settings, stats);
    }
    return stats;
}
