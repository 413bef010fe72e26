#pragma once
// The chart library of the Windows build, the maintained fork of wxMathPlot (its query methods
// are const). ChartLibrary.h beside Debian's copy gives the same names for the Linux build.
#include <mathplot.h>

#include <algorithm>

// A layer that draws but takes no part in fitting the axes to the data.
class ChartLayerWithoutBounds : public mpLayer {
public:
    bool HasBBox() const override { return false; }
};

// Fits the axes to the layers' bounding boxes. The fork's own Fit() fits a fixed unit square, so
// the boxes are gathered here, as Debian's library does it.
inline void FitChart(mpWindow& chart)
{
    bool found = false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (unsigned int i = 0; i < chart.CountAllLayers(); ++i) {
        const mpLayer* layer = chart.GetLayer(static_cast<int>(i));
        if (!layer->HasBBox())
            continue;
        minX = found ? std::min(minX, layer->GetMinX()) : layer->GetMinX();
        maxX = found ? std::max(maxX, layer->GetMaxX()) : layer->GetMaxX();
        minY = found ? std::min(minY, layer->GetMinY()) : layer->GetMinY();
        maxY = found ? std::max(maxY, layer->GetMaxY()) : layer->GetMaxY();
        found = true;
    }
    if (found)
        chart.Fit(minX, maxX, minY, maxY);
}

// The fork's axes label a data range of their own, mapped onto the chart; the unit range makes
// that mapping the identity, so they label the chart's coordinates.
inline void LabelAxesInChartUnits(mpScaleX& xAxis, mpScaleY& yAxis)
{
    xAxis.SetDataRange(0, 1);
    yAxis.SetDataRange(0, 1);
}
