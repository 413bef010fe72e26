#pragma once
// The chart's marks where the stream changed channel: a dashed upright line between the last point
// of one channel and the first of the next, so that a scan's curve is not read as one key's jump.
#include "ChartLibrary.h"

#include <wx/dc.h>

#include <utility>
#include <vector>

class ChannelSwitchLayer : public ChartLayerWithoutBounds {
public:
    // Plot x of each switch.
    void SetSwitches(std::vector<double> xs) { m_xs = std::move(xs); }
    const std::vector<double>& Switches() const { return m_xs; }

    void Plot(wxDC& dc, mpWindow& chart) override
    {
        if (m_xs.empty())
            return;
        dc.SetPen(wxPen(wxColour(90, 90, 90), 1, wxPENSTYLE_SHORT_DASH));
        const wxCoord top = chart.GetMarginTop();
        const wxCoord bottom = chart.GetScrY() - chart.GetMarginBottom();
        for (const double x : m_xs) {
            const wxCoord px = chart.x2p(x);
            dc.DrawLine(px, top, px, bottom);
        }
    }

private:
    std::vector<double> m_xs;
};
