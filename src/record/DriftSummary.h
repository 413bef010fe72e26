#pragma once
// How each channel of a recording or a session's history moved over time: the idle level minute by
// minute (the median of its idle samples), how far it went from the first minute to the last, its
// largest jump between two measured minutes, the idle noise of each minute, and the key's touches.
// Minutes count from the first sample held, minute 0 holding its first 60 seconds.
#include "record/SampleHistory.h"

#include <cstdint>
#include <optional>
#include <vector>

constexpr uint64_t kDriftMinuteMs = 60000;

// One minute of one channel that holds samples of it; a minute with no idle sample has no level.
struct MinuteLevel {
    uint64_t minute = 0;
    std::optional<double> baseline;  // median of the idle samples
    std::optional<int> noisePp;      // max - min of the idle samples
};

struct ChannelDrift {
    int channel = 0;
    uint64_t samples = 0;  // rows of this channel
    std::vector<MinuteLevel> minutes;  // in order; minutes without a sample of the channel are left out
    // Both need two minutes with a level; neighbours are the measured minutes next to each other.
    std::optional<double> drift;        // the last level minus the first
    std::optional<double> largestStep;  // the step of largest size, with its sign
    // From the channel's bit of the touch mask, which every row carries.
    uint64_t touches = 0;
    uint64_t longestTouchMs = 0;
};

// One entry per channel that has rows in history, channel 1 first. Reads history in pieces.
std::vector<ChannelDrift> SummarizeDrift(const SampleHistory& history);
