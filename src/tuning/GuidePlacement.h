#pragma once
// Where the tuning guide's window goes: beside the chart it makes the operator watch, never over
// it while the display has room, and always on the display.
#include "shell/ScreenRect.h"

// The guide's rectangle for its size: right of the chart, else left of it, below it, above it;
// pushed onto the display. When every side overlaps the chart there, the side that covers least.
ScreenRect PlaceBesideChart(const ScreenRect& chart, int width, int height, const ScreenRect& display);
