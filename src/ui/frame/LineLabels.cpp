/*
 * Labels the chart's horizontal lines in the right margin. On each paint, Place collects the
 * labelled lines with their box sizes and wished heights, has PlaceLabels settle the tops, and
 * Plot draws the result. The margin reserved beforehand uses the same font, padding and gap, so
 * the boxes fit in it.
 */
#include "LineLabels.h"

#include "ChartAxes.h"
#include "UiText.h"
#include "debug/LabelPlacement.h"

#include <wx/dc.h>
#include <wx/dcclient.h>

#include <algorithm>

namespace {

constexpr int kPadding = 2;
constexpr int kGap = 2;
// The widest value that a label carries: the samples are signed 16-bit.
constexpr int kWidestValue = -32768;

} // namespace

wxString MaxLineLabel(int value)
{
    return wxString::Format(Tr("最大 %d"), value);
}

wxString ThresholdLineLabel(int value)
{
    return wxString::Format(Tr("触发阈值 %d"), value);
}

int LineLabelsLayer::MarginWidth(wxWindow& chart)
{
    wxClientDC dc(&chart);
    dc.SetFont(chart.GetFont());
    const int widest = std::max(dc.GetTextExtent(MaxLineLabel(kWidestValue)).x,
                                dc.GetTextExtent(ThresholdLineLabel(kWidestValue)).x);
    // A widest text of 60 pixels needs 60 + 4 + 2 = 66.
    return widest + 2 * kPadding + kGap;
}

std::vector<LineLabelsLayer::Placed> LineLabelsLayer::Place(wxDC& dc, mpWindow& chart, TextExtents& extents)
{
    const wxRect plot = PlotArea(chart);
    dc.SetFont(chart.GetFont());
    std::vector<Placed> placed;
    std::vector<LabelSlot> slots;
    for (unsigned int i = 0; i < chart.CountAllLayers(); ++i) {
        auto* line = dynamic_cast<mpPolygon*>(chart.GetLayer(static_cast<int>(i)));
        // Equal lowest and highest values are what make a polygon a horizontal line here.
        if (line == nullptr || !line->IsVisible() || !line->HasBBox() || line->GetName().empty() ||
            line->GetMinY() != line->GetMaxY())
            continue;
        const wxSize text = extents.Of(dc, line->GetName());
        const wxSize box(text.x + 2 * kPadding, text.y + 2 * kPadding);
        // GetRight is the last column inside the plot, hence the + 1. The top stays 0 until the
        // slots are settled.
        placed.push_back({line->GetName(), line->GetPen().GetColour(),
                          wxRect(wxPoint(plot.GetRight() + 1 + kGap, 0), box)});
        // The wished top centres the box on its line: at height 100, a box 20 high starts at 90.
        slots.push_back({chart.y2p(line->GetMinY()) - box.y / 2, box.y});
    }
    const std::vector<int> tops = PlaceLabels(slots, 0, chart.GetScrY() - chart.GetMarginBottom(), kGap);
    // Tops are matched to labels by index, so both vectors must grow together in the loop above.
    for (size_t i = 0; i < placed.size(); ++i)
        placed[i].box.y = tops[i];
    return placed;
}

void LineLabelsLayer::Plot(wxDC& dc, mpWindow& chart)
{
    for (const Placed& label : Place(dc, chart, m_extents))
        m_pictures.Draw(dc, label.text, label.colour, *wxWHITE, label.box, wxPoint(kPadding, kPadding));
}
