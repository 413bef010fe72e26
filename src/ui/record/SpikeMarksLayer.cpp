#include "ui/record/SpikeMarksLayer.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include <algorithm>

void SpikeMarksLayer::Plot(wxDC& dc, mpWindow& chart)
{
    if (!IsVisible() || m_marks.empty())
        return;
    // A triangle as tall as half a line of the chart's text, its tip on the sample.
    const int size = std::max(chart.GetCharHeight() / 2, 4);
    dc.SetPen(*wxRED_PEN);
    dc.SetBrush(*wxRED_BRUSH);
    for (const Mark& mark : m_marks) {
        const int x = chart.x2p(mark.x);
        const int y = chart.y2p(mark.y);
        const int base = mark.high ? y + size : y - size;
        const wxPoint triangle[] = {{x, y}, {x - size / 2 - 1, base}, {x + size / 2 + 1, base}};
        dc.DrawPolygon(3, triangle);
    }
}
