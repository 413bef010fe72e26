#include "record/ReferenceCurve.h"

#include <algorithm>
#include <optional>

namespace {

// The value of the record nearest timeMs among the two around it, when that record is of the
// channel and the two lie within the gap: no value past either end of the reference or across a
// pause in it, and none where it charted another channel.
std::optional<int16_t> ValueNear(const SampleHistory& reference, uint64_t timeMs, int channel,
                                 std::vector<SampleRecord>& scratch)
{
    // The first record at or after timeMs; with the one before it, if there is one, it encloses
    // the time.
    const uint64_t after = reference.IndexAtTime(timeMs);
    if (after >= reference.EndIndex())
        return std::nullopt;
    const uint64_t from = after > reference.FirstIndex() ? after - 1 : after;
    if (reference.Read(from, static_cast<size_t>(after + 1 - from), scratch) != from || scratch.empty())
        return std::nullopt;
    const SampleRecord& next = scratch.back();
    const SampleRecord* nearest = &next;
    // An exact hit needs no neighbour, so it counts even right after a long pause.
    if (next.timeMs != timeMs) {
        if (scratch.size() < 2 || next.timeMs - scratch.front().timeMs > kReferenceGapMs)
            return std::nullopt;
        // A tie goes to the earlier record: between 100 and 110, time 105 takes 100 and 106 takes
        // 110.
        if (timeMs - scratch.front().timeMs <= next.timeMs - timeMs)
            nearest = &scratch.front();
    }
    // Only the nearest record's channel is checked; the farther one is not used in its place.
    if (nearest->channel != channel)
        return std::nullopt;
    return nearest->sample;
}

} // namespace

std::vector<ReferenceRun> TraceReference(const ViewStretch& view, const SampleHistory& reference,
                                         const CompareAlignment& alignment, int channel)
{
    std::vector<ReferenceRun> runs;
    const uint64_t first = std::max(view.first, view.history.FirstIndex());
    const uint64_t end = std::min(view.end, view.history.EndIndex());
    if (first >= end || view.maxPoints == 0)
        return runs;
    const uint64_t count = end - first;
    const uint64_t taken = std::min<uint64_t>(count, view.maxPoints);
    std::vector<SampleRecord> viewRecord;
    std::vector<SampleRecord> scratch;
    // True at the start so that the first value opens a run; runs.back() needs one to exist.
    bool broken = true;
    for (uint64_t k = 0; k < taken; ++k) {
        // Multiplying before dividing spreads the picks: 10 samples and 4 points give offsets 0,
        // 2, 5 and 7. When all samples fit, the offset is simply k.
        const uint64_t index = first + k * count / taken;
        std::optional<int16_t> value;
        if (view.history.Read(index, 1, viewRecord) == index && !viewRecord.empty()) {
            if (const std::optional<uint64_t> at = alignment.ReferenceMs(viewRecord.front().timeMs))
                value = ValueNear(reference, *at, channel, scratch);
        }
        if (!value) {
            broken = true;
            continue;
        }
        // A run is opened only when a value is at hand, so no run is empty, however many misses
        // come in a row.
        if (broken)
            runs.emplace_back();
        broken = false;
        // x comes from the view's sample number and not the reference's, which puts the point
        // under the view's own sample.
        runs.back().push_back({view.xAtZero + static_cast<double>(index) * view.xPerSample, static_cast<double>(*value)});
    }
    return runs;
}

bool HoldsChannel(const SampleHistory& history, int channel)
{
    std::vector<SampleRecord> piece;
    for (uint64_t at = history.FirstIndex(); at < history.EndIndex(); at += SampleHistory::kReadPieceRecords) {
        history.Read(at, SampleHistory::kReadPieceRecords, piece);
        for (const SampleRecord& record : piece) {
            if (record.channel == channel)
                return true;
        }
    }
    return false;
}
