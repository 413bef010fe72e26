#include "shell/DisplayFit.h"

#include <algorithm>

PixelSize CapMinimumClientSize(PixelSize wanted, PixelSize workArea, PixelSize frameExtra)
{
    const int widthRoom = std::max(workArea.width - frameExtra.width, 0);
    const int heightRoom = std::max(workArea.height - frameExtra.height, 0);
    return {std::min(wanted.width, widthRoom), std::min(wanted.height, heightRoom)};
}

PixelSize OpeningFrameSize(PixelSize minimumFrame, PixelSize workArea)
{
    // Most of the display, for the chart; a margin is left for a window beside it (the tuning guide).
    constexpr int kSharePercent = 90;
    const auto opening = [](int minimum, int area) {
        return std::min(std::max(area * kSharePercent / 100, minimum), area);
    };
    return {opening(minimumFrame.width, workArea.width), opening(minimumFrame.height, workArea.height)};
}
