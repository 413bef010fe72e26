#include "shell/DisplayFit.h"

#include <algorithm>

PixelSize CapMinimumClientSize(PixelSize wanted, PixelSize workArea, PixelSize frameExtra)
{
    const int widthRoom = std::max(workArea.width - frameExtra.width, 0);
    const int heightRoom = std::max(workArea.height - frameExtra.height, 0);
    return {std::min(wanted.width, widthRoom), std::min(wanted.height, heightRoom)};
}
