/*
 * Draws a grey vertical line at the stored pixel column, or nothing when there is none or it lies
 * outside the plot area.
 */
#include "ui/record/CursorLineLayer.h"

#include "ChartAxes.h"

#include <wx/dc.h>
#include <wx/pen.h>

void CursorLineLayer::Plot(wxDC& dc, mpWindow& chart)
{
    const wxRect plot = PlotArea(chart);
    if (!IsVisible() || !m_x || *m_x < plot.GetLeft() || *m_x > plot.GetRight())
        return;
    dc.SetPen(wxPen(wxColour(96, 96, 96), 1, wxPENSTYLE_SOLID));
    dc.DrawLine(*m_x, plot.GetTop(), *m_x, plot.GetBottom() + 1);
}
