#include "record/DecimatedCurve.h"

#include <algorithm>

void DecimateCurve(const SampleHistory& history, uint64_t first, uint64_t end, size_t columns,
                   std::vector<double>& xs, std::vector<double>& ys)
{
    xs.clear();
    ys.clear();
    first = std::max(first, history.FirstIndex());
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
        const uint64_t begin = first + count * column / columns;
        const uint64_t stop = first + count * (column + 1) / columns;
        const uint64_t at = history.Read(begin, static_cast<size_t>(stop - begin), records);
        if (records.empty())
            continue;
        size_t low = 0;
        size_t high = 0;
        for (size_t i = 1; i < records.size(); ++i) {
            if (records[i].sample < records[low].sample)
                low = i;
            if (records[i].sample > records[high].sample)
                high = i;
        }
        add(at + std::min(low, high), records[std::min(low, high)]);
        if (low != high)
            add(at + std::max(low, high), records[std::max(low, high)]);
    }
}
