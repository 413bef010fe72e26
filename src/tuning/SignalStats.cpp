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

// The values a steady level takes.
struct Band {
    double low = 0;
    double high = 0;
};

// Samples this close to a mask edge may lie on its ramp; the bands are taken from the others.
constexpr size_t kNearEdge = 20;
// An untouched sample this many spreads above the idle median is a finger on its way, not noise.
constexpr double kFarAboveIdle = 3.0;

// Where the bulk of the values lies, whatever a minority far off does: the median, give or take one
// and a half median absolute deviations (at least one count).
Band RobustBand(std::vector<int> values)
{
    const double centre = Median(values);
    std::vector<int> deviations;
    deviations.reserve(values.size());
    for (int value : values)
        deviations.push_back(int(std::lround(std::abs(value - centre))));
    const double spread = std::max(1.5 * Median(deviations), 1.0);
    return {centre - spread, centre + spread};
}

// A ramp is over once this many samples in a row lie in their steady range: on a noisy key single
// samples of the ramp's foot already do.
constexpr int kSettledRun = 5;

// Walks from `from`, one way, while the samples keep its touch state and the ramp has not settled,
// and marks those on the way for which `outside` holds.
template <typename Outside>
void MarkRun(const std::vector<TouchSample>& samples, size_t from, bool forward, Outside outside, std::vector<bool>& ramp)
{
    const bool state = samples[from].touched;
    int settled = 0;
    for (size_t i = from; i < samples.size() && samples[i].touched == state && settled < kSettledRun;) {
        if (outside(samples[i].value)) {
            ramp[i] = true;
            settled = 0;
        } else {
            ++settled;
        }
        if (!forward && i == 0)
            break;
        i = forward ? i + 1 : i - 1;
    }
}

// A real key's level ramps over tens of milliseconds and the board sets its bit only part way up;
// a light touch may rise and fall without setting it at all. First the light touches: untouched
// samples far above the bulk of the idle ones, with their neighbours back down to that bulk. Then,
// from every mask edge and every light touch, the samples that have not yet reached the range their
// state's steady samples (those away from any edge) keep to.
std::vector<bool> RampSamples(const std::vector<TouchSample>& samples, const std::vector<size_t>& edges)
{
    std::vector<bool> ramp(samples.size(), false);
    std::vector<bool> nearEdge(samples.size(), false);
    for (const size_t edge : edges) {
        for (size_t i = edge > kNearEdge ? edge - kNearEdge : 0; i < std::min(samples.size(), edge + kNearEdge); ++i)
            nearEdge[i] = true;
    }
    const auto values = [&](bool touched, bool awayFromEdges) {
        std::vector<int> chosen;
        for (size_t i = 0; i < samples.size(); ++i) {
            if (samples[i].touched == touched && !ramp[i] && (!awayFromEdges || !nearEdge[i]))
                chosen.push_back(samples[i].value);
        }
        return chosen;
    };
    const auto steadyRange = [&](bool touched) -> std::optional<Band> {
        // Too few samples away from the edges say little about the range: then all of them.
        std::vector<int> chosen = values(touched, true);
        if (chosen.size() < kNearEdge)
            chosen = values(touched, false);
        if (chosen.empty())
            return std::nullopt;
        const auto [lowest, highest] = std::minmax_element(chosen.begin(), chosen.end());
        return Band{double(*lowest), double(*highest)};
    };

    std::vector<size_t> lightTouches;
    if (const std::vector<int> idle = values(false, false); !idle.empty()) {
        const Band bulk = RobustBand(idle);
        const double farAbove = bulk.high + (kFarAboveIdle - 1) * (bulk.high - bulk.low) / 2;
        for (size_t i = 0; i < samples.size(); ++i) {
            if (!samples[i].touched && !ramp[i] && samples[i].value > farAbove) {
                lightTouches.push_back(i);
                for (const bool forward : {false, true})
                    MarkRun(samples, i, forward, [&](int value) { return value > bulk.high; }, ramp);
            }
        }
    }

    const std::optional<Band> idle = steadyRange(false);
    const std::optional<Band> touched = steadyRange(true);
    const auto outside = [&](bool state) {
        return [&, state](int value) { return state ? touched && value < touched->low : idle && value > idle->high; };
    };
    for (const size_t edge : edges) {
        MarkRun(samples, edge - 1, false, outside(samples[edge - 1].touched), ramp);
        MarkRun(samples, edge, true, outside(samples[edge].touched), ramp);
    }
    // A light touch's run reaches further, down to the steady idle range.
    for (const size_t start : lightTouches) {
        for (const bool forward : {false, true})
            MarkRun(samples, start, forward, outside(false), ramp);
    }
    return ramp;
}

} // namespace

SignalStats MeasureSignal(const std::vector<TouchSample>& samples, const SignalSettings& settings)
{
    SignalStats stats;
    stats.samples = samples.size();
    std::vector<TouchSample> kept;
    kept.reserve(samples.size());
    for (const TouchSample& sample : samples) {
        if (IsSampleSpike(sample.value))
            ++stats.spikes;
        else
            kept.push_back(sample);
    }
    std::vector<size_t> edges;
    for (size_t i = 1; i < kept.size(); ++i) {
        if (kept[i].touched != kept[i - 1].touched)
            edges.push_back(i);
    }
    const std::vector<bool> ramp = RampSamples(kept, edges);

    std::vector<int> idle;
    std::vector<int> touched;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (ramp[i])
            ++stats.rampSamples;
        else
            (kept[i].touched ? touched : idle).push_back(kept[i].value);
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
