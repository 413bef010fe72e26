/*
 * Tries the chart's four sides in order of preference and measures the overlap only after pushing
 * each onto the display, since the push can move it back over the chart.
 */
#include "tuning/GuidePlacement.h"

#include <algorithm>

namespace {

// A little room between the chart's edge and the guide's frame.
constexpr int kGap = 8;

int Overlap(int start, int length, int otherStart, int otherLength)
{
    // Spans 0 to 100 and 80 to 130 share 20. Clamping at 0 matters: two negative gaps would
    // multiply into a positive area.
    return std::max(0, std::min(start + length, otherStart + otherLength) - std::max(start, otherStart));
}

long long CoveredArea(const ScreenRect& a, const ScreenRect& b)
{
    return static_cast<long long>(Overlap(a.x, a.width, b.x, b.width)) * Overlap(a.y, a.height, b.y, b.height);
}

} // namespace

ScreenRect PlaceBesideChart(const ScreenRect& chart, int width, int height, const ScreenRect& display)
{
    const ScreenRect sides[] = {
        {chart.x + chart.width + kGap, chart.y, width, height},
        {chart.x - kGap - width, chart.y, width, height},
        {chart.x, chart.y + chart.height + kGap, width, height},
        {chart.x, chart.y - kGap - height, width, height},
    };
    ScreenRect best{};
    long long bestCovered = -1;
    for (ScreenRect side : sides) {
        side.x = PushInto(side.x, width, display.x, display.width);
        side.y = PushInto(side.y, height, display.y, display.height);
        const long long covered = CoveredArea(side, chart);
        // The strict comparison leaves a tie to the earlier, preferred side; -1 lets the first
        // side in.
        if (bestCovered < 0 || covered < bestCovered) {
            best = side;
            bestCovered = covered;
        }
        if (covered == 0)
            break;
    }
    return best;
}
