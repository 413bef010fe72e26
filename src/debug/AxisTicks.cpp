#include "debug/AxisTicks.h"

#include <algorithm>
#include <cmath>

int64_t NiceTickStep(double span, int pixels, int minSpacing)
{
    if (!(span > 0) || pixels <= 0)
        return 1;
    // The fewest units that a step must cover to be minSpacing pixels wide.
    const double least = span * std::max(minSpacing, 1) / pixels;
    for (int64_t decade = 1;; decade *= 10) {
        for (int64_t factor : {1, 2, 5}) {
            const int64_t step = factor * decade;
            if (static_cast<double>(step) >= least)
                return step;
        }
        if (decade > INT64_MAX / 100)
            return decade * 10;
    }
}

AxisRange NiceAxisRange(double low, double high, int pixels, int minSpacing)
{
    if (high < low)
        std::swap(low, high);
    AxisRange range;
    // Widening the range to whole steps may call for a wider step; two rounds settle it, a third
    // cannot hurt.
    for (int round = 0; round < 4; ++round) {
        const double shown = std::max<double>(static_cast<double>(range.high - range.low), high - low);
        const int64_t step = NiceTickStep(shown, pixels, minSpacing);
        range.step = step;
        range.low = static_cast<int64_t>(std::floor(low / static_cast<double>(step))) * step;
        range.high = static_cast<int64_t>(std::ceil(high / static_cast<double>(step))) * step;
        if (range.high == range.low)
            range.high += step;
        if (NiceTickStep(static_cast<double>(range.high - range.low), pixels, minSpacing) == step)
            break;
    }
    return range;
}

std::vector<int64_t> TicksWithin(double low, double high, int64_t step)
{
    std::vector<int64_t> ticks;
    if (step <= 0 || high < low)
        return ticks;
    // A hair of slack keeps an end tick that the pixel mapping put a rounding error outside.
    const double slack = 1e-6 * static_cast<double>(step);
    const auto first = static_cast<int64_t>(std::ceil((low - slack) / static_cast<double>(step)));
    const auto last = static_cast<int64_t>(std::floor((high + slack) / static_cast<double>(step)));
    for (int64_t k = first; k <= last; ++k)
        ticks.push_back(k * step);
    return ticks;
}
