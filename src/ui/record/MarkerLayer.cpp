/*
 * Paints the chart's marker lines and labels between the plot's margins, from the set last handed
 * to Show. The lines are walked in the order given and each label is compared only with the one
 * drawn just before it, so the stacking relies on lines sorted by x.
 */
#include "ui/record/MarkerLayer.h"

#include "StatusColours.h"

#include <wx/dc.h>

namespace {

constexpr int kLabelGap = 3;

} // namespace

MarkerLayer::MarkerLayer()
{
    SetPen(wxPen(kMarkerColour, 1, wxPENSTYLE_SHORT_DASH));
}

void MarkerLayer::Plot(wxDC& dc, mpWindow& plot)
{
    if (!IsVisible())
        return;
    const int left = plot.GetMarginLeft();
    const int right = plot.GetScrX() - plot.GetMarginRight();
    const int top = plot.GetMarginTop();
    const int bottom = plot.GetScrY() - plot.GetMarginBottom();
    dc.SetPen(GetPen());
    dc.SetTextForeground(kMarkerColour);
    // Each label stands below the one before it when they would overlap, so close markers stay legible.
    int labelRight = left - 1;
    int labelY = top + kLabelGap;
    for (const Line& line : m_lines) {
        const int x = plot.x2p(line.x);
        if (x < left || x > right)
            continue;
        dc.DrawLine(x, top, x, bottom);
        if (line.label.empty())
            continue;
        const wxSize size = dc.GetTextExtent(line.label);
        // With top 10 and labels 15 high, the first stands at 13 and an overlapping next one at
        // 28. When a further row would reach the bottom, the stack starts again at the top.
        labelY = x + kLabelGap <= labelRight && labelY + 2 * size.y < bottom ? labelY + size.y : top + kLabelGap;
        dc.DrawText(line.label, x + kLabelGap, labelY);
        labelRight = x + kLabelGap + size.x;
    }
}
