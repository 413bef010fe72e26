/*
 * Maps both ends of the view through the alignment, reads that stretch of the reference, and
 * measures the wanted channel's samples, or an empty list when the view's end has no reference
 * time.
 */
#include "record/ReferenceMeasure.h"

#include <optional>
#include <vector>

SignalStats MeasureReference(const SampleHistory& reference, const CompareAlignment& alignment, int channel,
                             uint64_t viewFromMs, uint64_t viewToMs)
{
    std::vector<TouchSample> samples;
    const std::optional<uint64_t> to = alignment.ReferenceMs(viewToMs);
    if (to) {
        // A start without a reference time reads from time 0.
        const uint64_t from = alignment.ReferenceMs(viewFromMs).value_or(0);
        std::vector<SampleRecord> records;
        reference.ReadTimeSpan(from, *to, records);
        for (const SampleRecord& record : records) {
            if (record.channel != channel)
                continue;
            // Channel 16 tests bit 15; the range check comes first because a negative shift count
            // would be undefined.
            const bool touched = channel >= 1 && channel <= 16 && ((record.touchMask >> (channel - 1)) & 1) != 0;
            samples.push_back({record.sample, touched});
        }
    }
    return MeasureSignal(samples);
}
