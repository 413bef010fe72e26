#pragma once
// Where a small tool window opens beside the main window, never over the main window's controls:
// right of it, else below it, in the tool's first layout that fits there; where the display has no
// such room the main window moves to the display's edge and is narrowed or shortened (never under
// its minimum) to make it; as a last resort the tool goes over the main window's free area (the
// chart), which holds no controls. All rectangles in screen pixels.
#include "shell/DisplayFit.h"
#include "shell/ScreenRect.h"

#include <cstddef>
#include <vector>

struct ToolPlacement {
    ScreenRect main; // the main window, as it stands or where room was made
    ScreenRect tool;
    size_t layout = 0; // the index of the tool's layout used
};

// toolLayouts: the tool window's sizes in its layouts, the preferred first; gap: the space kept
// between the two windows.
ToolPlacement PlaceToolWindow(const ScreenRect& workArea, const ScreenRect& main, PixelSize mainMinimum,
                              const std::vector<PixelSize>& toolLayouts, const ScreenRect& freeArea, int gap);
