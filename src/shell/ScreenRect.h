#pragma once
// A rectangle on the screen in pixels, for the window-free rules that place windows.
#include <algorithm>

struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool Contains(const ScreenRect& inner) const
    {
        return inner.x >= x && inner.y >= y && inner.Right() <= Right() && inner.Bottom() <= Bottom();
    }
    bool operator==(const ScreenRect& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

// Moves the start so that the length lies in the span, its start shown when it is too long.
inline int PushInto(int start, int length, int spanStart, int spanLength)
{
    return std::max(spanStart, std::min(start, spanStart + spanLength - length));
}
