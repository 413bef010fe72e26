#pragma once
// The paused chart's cursor: a vertical line across the plot at the mouse, where the readout
// below the chart reads the sample.
#include "ChartLibrary.h"

#include <optional>

class CursorLineLayer : public ChartLayerWithoutBounds {
public:
    // The chart's pixel column, or none to hide the line.
    void SetPixel(std::optional<int> x) { m_x = x; }
    std::optional<int> Pixel() const { return m_x; }

    void Plot(wxDC& dc, mpWindow& chart) override;

private:
    std::optional<int> m_x;
};
