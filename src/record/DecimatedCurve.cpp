/*
 * Reduces a stretch of samples to points for a plot, either one per sample or at most four per
 * column. The wanted range is first cut to what the history holds, then read column by column into
 * one reused buffer, and every chosen sample goes out through the same lambda, which keeps xs and
 * ys equally long.
 */
#include "record/DecimatedCurve.h"

#include "debug/SampleWindow.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

void DecimateCurve(const SampleHistory& history, uint64_t first, uint64_t end, size_t columns,
                   std::vector<double>& xs, std::vector<double>& ys)
{
    xs.clear();
    ys.clear();
    first = std::max(first, history.FirstIndex());
    // An end before first, or a range beyond the history, becomes empty here, so the unsigned
    // count cannot wrap.
    end = std::max(first, std::min(end, history.EndIndex()));
    const uint64_t count = end - first;
    columns = std::max<size_t>(columns, 1);
    std::vector<SampleRecord> records;
    const auto add = [&](uint64_t index, const SampleRecord& record) {
        xs.push_back(static_cast<double>(index));
        ys.push_back(record.sample);
    };
    if (count <= 2 * columns) {
        const uint64_t at = history.Read(first, static_cast<size_t>(count), records);
        for (size_t i = 0; i < records.size(); ++i)
            add(at + i, records[i]);
        return;
    }
    for (size_t column = 0; column < columns; ++column) {
        // Both edges use one formula, so columns meet without gap or overlap: 10 samples in 4
        // columns split at 0, 2, 5, 7 and 10.
        const uint64_t begin = first + count * column / columns;
        const uint64_t stop = first + count * (column + 1) / columns;
        const uint64_t at = history.Read(begin, static_cast<size_t>(stop - begin), records);
        if (records.empty())
            continue;
        // The column's extremes, and its extremes inside the valid band, which a spike would hide.
        constexpr size_t kNone = SIZE_MAX;
        size_t picks[4] = {0, 0, kNone, kNone};  // lowest, highest, lowest and highest in band
        for (size_t i = 0; i < records.size(); ++i) {
            const int16_t sample = records[i].sample;
            if (sample < records[picks[0]].sample)
                picks[0] = i;
            if (sample > records[picks[1]].sample)
                picks[1] = i;
            if (IsSampleSpike(sample))
                continue;
            if (picks[2] == kNone || sample < records[picks[2]].sample)
                picks[2] = i;
            if (picks[3] == kNone || sample > records[picks[3]].sample)
                picks[3] = i;
        }
        // Sorting restores time order and moves kNone, the largest size_t, to the back where the
        // loop stops. Equal picks become neighbours, so a sample chosen twice is added once.
        std::sort(std::begin(picks), std::end(picks));
        for (size_t i = 0; i < 4 && picks[i] != kNone; ++i) {
            if (i == 0 || picks[i] != picks[i - 1])
                add(at + picks[i], records[picks[i]]);
        }
    }
}
