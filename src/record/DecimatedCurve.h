#pragma once
// The curve of a stretch of history as few points as the plot can show: where more samples fall on
// one column than it has room for, the column keeps its lowest and highest sample in their order,
// so a one-sample spike stays visible however far the view is zoomed out.
#include "debug/SampleRecord.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// records are the samples from firstIndex on; xs gets sample numbers, ys the values (both replaced).
void DecimateCurve(const std::vector<SampleRecord>& records, uint64_t firstIndex, size_t columns,
                   std::vector<double>& xs, std::vector<double>& ys);
