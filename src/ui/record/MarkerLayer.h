#pragma once
// The markers on the chart: a dashed vertical line at each, its text at the top beside it. What it
// draws is given whole, in the chart's own x coordinates; the layer takes no part in fitting.
#include "ChartLibrary.h"

#include <wx/string.h>

#include <vector>

class MarkerLayer : public ChartLayerWithoutBounds {
public:
    struct Line {
        double x;
        wxString label;
        bool operator==(const Line& other) const { return x == other.x && label == other.label; }
    };

    MarkerLayer();
    void Show(std::vector<Line> lines) { m_lines = std::move(lines); }
    const std::vector<Line>& Lines() const { return m_lines; }
    void Plot(wxDC& dc, mpWindow& plot) override;

private:
    std::vector<Line> m_lines;
};
