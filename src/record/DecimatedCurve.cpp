#include "record/DecimatedCurve.h"

#include <algorithm>

void DecimateCurve(const std::vector<SampleRecord>& records, uint64_t firstIndex, size_t columns,
                   std::vector<double>& xs, std::vector<double>& ys)
{
    xs.clear();
    ys.clear();
    const auto add = [&](size_t i) {
        xs.push_back(static_cast<double>(firstIndex + i));
        ys.push_back(records[i].sample);
    };
    columns = std::max<size_t>(columns, 1);
    if (records.size() <= 2 * columns) {
        for (size_t i = 0; i < records.size(); ++i)
            add(i);
        return;
    }
    for (size_t column = 0; column < columns; ++column) {
        const size_t begin = records.size() * column / columns;
        const size_t end = records.size() * (column + 1) / columns;
        size_t low = begin;
        size_t high = begin;
        for (size_t i = begin + 1; i < end; ++i) {
            if (records[i].sample < records[low].sample)
                low = i;
            if (records[i].sample > records[high].sample)
                high = i;
        }
        add(std::min(low, high));
        if (low != high)
            add(std::max(low, high));
    }
}
