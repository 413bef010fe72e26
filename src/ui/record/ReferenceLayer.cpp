/*
 * Draws each run handed to Show as a polyline of its own, so the gaps between runs stay open.
 * Points are turned into pixels anew on every Plot, which keeps the curve in step with the chart's
 * current view.
 */
#include "ui/record/ReferenceLayer.h"

#include "ChartAxes.h"
#include "StatusColours.h"

#include <wx/dc.h>

ReferenceLayer::ReferenceLayer()
{
    SetPen(wxPen(kReferenceCurveColour, 2, wxPENSTYLE_SOLID));
}

void ReferenceLayer::Plot(wxDC& dc, mpWindow& plot)
{
    if (!IsVisible() || m_runs.empty())
        return;
    // A reference reaching past the chart's value range stops at the plot's edge.
    wxDCClipper clip(dc, PlotArea(plot));
    dc.SetPen(GetPen());
    std::vector<wxPoint> points;
    for (const ReferenceRun& run : m_runs) {
        points.clear();
        for (const ReferencePoint& point : run)
            points.emplace_back(plot.x2p(point.x), plot.y2p(point.y));
        // A polyline needs two points, so a run of one is drawn as a dot.
        if (points.size() == 1)
            dc.DrawPoint(points.front());
        else
            dc.DrawLines(static_cast<int>(points.size()), points.data());
    }
}
