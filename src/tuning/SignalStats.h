#pragma once
// The measure of one key: the idle baseline and noise, the signal a finger gives (touch level minus
// baseline), their ratio, and a threshold placed between idle and touched. No window code, so the
// command line and the window can share it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// One sample of the key with the touch state it was taken in.
struct TouchSample {
    int16_t value = 0;
    bool touched = false;
};

struct SignalSettings {
    // The usual pass mark of a touch key's signal-to-noise ratio.
    double passSnr = 5.0;
    // Where the suggested threshold sits between the baseline (0) and the touch level (1).
    double thresholdFraction = 0.5;
};

// The valid range of a threshold on the board.
constexpr int kMinSuggestedThreshold = 30;
constexpr int kMaxSuggestedThreshold = 255;

// Parts that the samples cannot give (no idle or no touched sample) are absent, never zero. The
// samples come in the order they were taken, so that the edges of a press can be found.
struct SignalStats {
    size_t samples = 0;         // all samples given, spikes included
    size_t idleSamples = 0;     // counted idle samples
    size_t touchedSamples = 0;  // counted touched samples
    size_t spikes = 0;          // samples the spike filter would replace: not counted
    // Samples on the ramp of a press or a release (the level between idle and touched around a mask
    // edge, or an untouched sample far above the idle level): neither idle nor touched, not counted.
    size_t rampSamples = 0;

    std::optional<double> baseline;   // median of the idle samples
    std::optional<int> noisePp;       // max - min of the idle samples
    std::optional<double> noiseRms;   // standard deviation of the idle samples
    std::optional<int> idleMax;       // the largest idle sample
    std::optional<double> touchLevel; // median of the touched samples
    std::optional<double> delta;      // touchLevel - baseline
    std::optional<double> snr;        // delta / noisePp, a noisePp of 0 counting as 1
    std::optional<bool> pass;         // snr >= the pass mark
    std::optional<int> suggestedThreshold;
    // True when the suggestion lies less than noisePp (at least 1) above the idle maximum or below
    // the touch level: the threshold has no margin on one side.
    std::optional<bool> suggestionCrowded;
};

SignalStats MeasureSignal(const std::vector<TouchSample>& samples, const SignalSettings& settings = {});
