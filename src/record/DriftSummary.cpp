#include "record/DriftSummary.h"

#include "debug/TouchController.h"
#include "record/TouchSpans.h"
#include "tuning/SignalStats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace {

// The samples of one channel in the minute being read.
struct MinuteCollector {
    // Starts at 0 without samples, so a channel first seen in minute 3 closes nothing on the way
    // there.
    uint64_t minute = 0;
    std::vector<TouchSample> samples;
};

// Channels are 1..kChannelRows, all within the mask's 16 bits.
bool TouchBitSet(uint16_t mask, int channel)
{
    // Channel 3 tests bit 2: mask 4 gives true, mask 3 gives false.
    return ((mask >> (channel - 1)) & 1) != 0;
}

void CloseMinute(MinuteCollector& collector, ChannelDrift& drift)
{
    // This keeps minutes without a sample out of the drift's list.
    if (collector.samples.empty())
        return;
    const SignalStats stats = MeasureSignal(collector.samples);
    drift.minutes.push_back(MinuteLevel{collector.minute, stats.baseline, stats.noisePp});
    collector.samples.clear();
}

// Minutes without a level are dropped first, so a step may reach across them. Levels 100, 104 and
// 97 give a drift of -3 and a largest step of -7.
void MeasureSteps(ChannelDrift& drift)
{
    std::vector<double> levels;
    for (const MinuteLevel& minute : drift.minutes) {
        if (minute.baseline)
            levels.push_back(*minute.baseline);
    }
    if (levels.size() < 2)
        return;
    drift.drift = levels.back() - levels.front();
    double largest = levels[1] - levels[0];
    for (size_t i = 2; i < levels.size(); ++i) {
        const double step = levels[i] - levels[i - 1];
        // Sizes are compared without sign, and of two equally large steps the earlier one stays.
        if (std::abs(step) > std::abs(largest))
            largest = step;
    }
    drift.largestStep = largest;
}

// Gives 0 when the read returns no record, the same as a real time of 0.
uint64_t TimeAt(const SampleHistory& history, uint64_t index)
{
    std::vector<SampleRecord> one;
    history.Read(index, 1, one);
    return one.empty() ? 0 : one.front().timeMs;
}

// A touch lasts from its first touched row to the first row without the bit; one still held at the
// end of the history, to its last row.
void MeasureTouches(const SampleHistory& history, std::vector<ChannelDrift>& drifts)
{
    const uint64_t end = history.EndIndex();
    // The entries are in channel order, so the last one has the highest channel, and channel - 1
    // is the index into the spans.
    const int channels = drifts.empty() ? 0 : drifts.back().channel;
    const std::vector<std::vector<TouchSpan>> spans = FindTouchSpans(history, history.FirstIndex(), end, channels);
    for (ChannelDrift& drift : drifts) {
        for (const TouchSpan& span : spans[static_cast<size_t>(drift.channel - 1)]) {
            const uint64_t start = TimeAt(history, span.first);
            // A span's end is one past its last touched row; when that is the end of the history
            // there is no such row, so the last row is used.
            const uint64_t stop = TimeAt(history, span.end < end ? span.end : span.end - 1);
            // A session's ring may have overwritten the span's start since it was found.
            if (stop >= start)
                drift.longestTouchMs = std::max(drift.longestTouchMs, stop - start);
            ++drift.touches;
        }
    }
}

} // namespace

std::vector<ChannelDrift> SummarizeDrift(const SampleHistory& history)
{
    std::array<ChannelDrift, kChannelRows> channels;
    std::array<MinuteCollector, kChannelRows> collectors;
    std::vector<SampleRecord> records;
    const uint64_t end = history.EndIndex();
    const uint64_t startMs = TimeAt(history, history.FirstIndex());
    for (uint64_t next = history.FirstIndex(); next < end;) {
        // A session's ring may have moved on meanwhile: go on from what it still held.
        const auto piece = static_cast<size_t>(std::min<uint64_t>(end - next, SampleHistory::kReadPieceRecords));
        const uint64_t at = history.Read(next, piece, records);
        if (records.empty())
            break;
        next = at + records.size();
        for (const SampleRecord& record : records) {
            const auto row = static_cast<size_t>(record.channel - 1);
            if (row >= channels.size())
                continue;
            const uint64_t minute = (record.timeMs - std::min(record.timeMs, startMs)) / kDriftMinuteMs;
            MinuteCollector& collector = collectors[row];
            if (minute != collector.minute)
                CloseMinute(collector, channels[row]);
            collector.minute = minute;
            collector.samples.push_back(TouchSample{record.sample, TouchBitSet(record.touchMask, record.channel)});
            channels[row].channel = record.channel;
            ++channels[row].samples;
        }
    }
    std::vector<ChannelDrift> drifts;
    for (size_t row = 0; row < channels.size(); ++row) {
        if (channels[row].samples == 0)
            continue;
        CloseMinute(collectors[row], channels[row]);
        MeasureSteps(channels[row]);
        drifts.push_back(std::move(channels[row]));
    }
    MeasureTouches(history, drifts);
    return drifts;
}
