#pragma once
// The curve of a stretch of history as few points as the plot can show: where more samples fall on
// one column than it has room for, the column keeps its lowest and highest sample in their order,
// so a one-sample spike stays visible however far the view is zoomed out, and also its lowest and
// highest sample inside the valid band, so a spike does not hide the signal beside it. The stretch is read a
// column at a time, so a view over a whole long recording never copies it.
#include "record/SampleHistory.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The samples [first, end) that history holds; xs gets sample numbers, ys the values (both replaced).
void DecimateCurve(const SampleHistory& history, uint64_t first, uint64_t end, size_t columns,
                   std::vector<double>& xs, std::vector<double>& ys);
