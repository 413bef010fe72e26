#pragma once
// The chart library of the Linux build, Debian's wxMathPlot. The Windows build's fork differs in
// details; ChartLibrary.h beside the fork's copy gives the same names for them.
#include <mathplot.h>

// A layer that draws but takes no part in fitting the axes to the data.
class ChartLayerWithoutBounds : public mpLayer {
public:
    bool HasBBox() override { return false; }
};

// The axes label the chart's own coordinates in black as they are.
using ChartScaleX = mpScaleX;
using ChartScaleY = mpScaleY;
