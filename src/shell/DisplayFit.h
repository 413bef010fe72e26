#pragma once
// How the main window fits its display: on a small display its minimum client area is capped so
// that the whole frame (client area, menu bar, status bar, borders) fits the display's work area;
// on a large one it first opens larger than that minimum, so the chart gets the room.
struct PixelSize {
    int width = 0;
    int height = 0;

    bool operator==(const PixelSize& other) const { return width == other.width && height == other.height; }
};

// wanted: the minimum client size the layout asks for; frameExtra: the frame's size minus its
// client size. On a display large enough for the wanted size the result is the wanted size.
PixelSize CapMinimumClientSize(PixelSize wanted, PixelSize workArea, PixelSize frameExtra);

// The frame's size when no size of an earlier run is kept: a share of the work area in each
// direction, but never under the frame's minimum nor over the work area.
PixelSize OpeningFrameSize(PixelSize minimumFrame, PixelSize workArea);
