#pragma once
// Where an axis of the chart puts its labels: integer steps of 1, 2 or 5 times a power of ten, the
// smallest such step that keeps neighbouring labels a given number of pixels apart. The choice
// depends only on the span the axis shows and the pixels it has, so the live chart's value axis
// keeps its steps whatever the window's width.
#include <cstdint>
#include <vector>

// The smallest nice step (at least 1) whose ticks lie minSpacing pixels apart or more when span
// units are drawn over the given pixels.
int64_t NiceTickStep(double span, int pixels, int minSpacing);

struct AxisRange {
    int64_t low = 0;  // a multiple of step
    int64_t high = 0; // a multiple of step, above low
    int64_t step = 1;
};

// The range of whole steps that holds [low, high]: its ends are labelled ticks, and its step is
// the one NiceTickStep chooses for the range itself, so an axis showing it labels both ends.
AxisRange NiceAxisRange(double low, double high, int pixels, int minSpacing);

// The multiples of step within [low, high], in rising order.
std::vector<int64_t> TicksWithin(double low, double high, int64_t step);
