#include "ChartAxes.h"

#include "debug/AxisTicks.h"

#include <wx/dc.h>

#include <algorithm>

namespace {

constexpr int kTickLength = 4;
constexpr int kLabelGap = 3;

// Neighbouring value labels stand at least two lines apart; the chart's font decides, so the
// fit and the drawing agree.
int ValueSpacing(wxWindow& chart)
{
    return 2 * chart.GetCharHeight();
}

wxString TickText(int64_t value)
{
    return wxString::Format("%lld", static_cast<long long>(value));
}

} // namespace

wxRect PlotArea(mpWindow& chart)
{
    const int left = chart.GetMarginLeft();
    const int top = chart.GetMarginTop();
    const int right = chart.GetScrX() - chart.GetMarginRight();
    const int bottom = chart.GetScrY() - chart.GetMarginBottom();
    return wxRect(wxPoint(left, top), wxSize(std::max(right - left, 1), std::max(bottom - top, 1)));
}

int BottomMargin(wxWindow& chart)
{
    return kTickLength + kLabelGap + chart.GetCharHeight() + kLabelGap;
}

void DrawChartAxes(wxDC& dc, mpWindow& chart)
{
    const wxRect plot = PlotArea(chart);
    const int chartWidth = chart.GetScrX();
    const int chartHeight = chart.GetScrY();
    dc.SetPen(*wxBLACK_PEN);
    dc.SetTextForeground(*wxBLACK);
    dc.SetFont(chart.GetFont());

    // Y: labels right-aligned left of the axis, kept within the chart's height.
    // The plot's edges are where the fitted range ends; half a pixel of slack keeps the end ticks.
    const double bottomValue = chart.p2y(plot.GetTop() + plot.height);
    const double topValue = chart.p2y(plot.GetTop());
    const double halfPixelY = 0.5 / chart.GetScaleY();
    const int64_t yStep = NiceTickStep(topValue - bottomValue, plot.height, ValueSpacing(chart));
    dc.DrawLine(plot.GetLeft(), plot.GetTop(), plot.GetLeft(), plot.GetBottom() + 1);
    for (int64_t value : TicksWithin(bottomValue - halfPixelY, topValue + halfPixelY, yStep)) {
        const int y = chart.y2p(static_cast<double>(value));
        dc.DrawLine(plot.GetLeft() - kTickLength, y, plot.GetLeft(), y);
        const wxString text = TickText(value);
        const wxSize size = dc.GetTextExtent(text);
        const int top = std::clamp(y - size.y / 2, 0, std::max(chartHeight - size.y, 0));
        dc.DrawText(text, plot.GetLeft() - kTickLength - kLabelGap - size.x, top);
    }

    // X: labels centred under their ticks, kept within the chart's width, never over each other.
    const double leftValue = chart.p2x(plot.GetLeft());
    const double rightValue = chart.p2x(plot.GetLeft() + plot.width);
    const double halfPixelX = 0.5 / chart.GetScaleX();
    const int labelWidth = dc.GetTextExtent("0000").x;
    const int64_t xStep = NiceTickStep(rightValue - leftValue, plot.width, 2 * labelWidth);
    dc.DrawLine(plot.GetLeft(), plot.GetBottom(), plot.GetRight() + 1, plot.GetBottom());
    int freeFrom = 0;
    for (int64_t value : TicksWithin(leftValue - halfPixelX, rightValue + halfPixelX, xStep)) {
        const int x = chart.x2p(static_cast<double>(value));
        dc.DrawLine(x, plot.GetBottom(), x, plot.GetBottom() + kTickLength);
        const wxString text = TickText(value);
        const wxSize size = dc.GetTextExtent(text);
        const int left = std::clamp(x - size.x / 2, 0, std::max(chartWidth - size.x, 0));
        if (left < freeFrom)
            continue;
        dc.DrawText(text, left, plot.GetBottom() + kTickLength + kLabelGap);
        freeFrom = left + size.x + kLabelGap;
    }
}

void FitChartToTicks(mpWindow& chart)
{
    bool found = false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (unsigned int i = 0; i < chart.CountAllLayers(); ++i) {
        mpLayer* layer = chart.GetLayer(static_cast<int>(i));
        if (!layer->HasBBox() || !layer->IsVisible())
            continue;
        minX = found ? std::min(minX, layer->GetMinX()) : layer->GetMinX();
        maxX = found ? std::max(maxX, layer->GetMaxX()) : layer->GetMaxX();
        minY = found ? std::min(minY, layer->GetMinY()) : layer->GetMinY();
        maxY = found ? std::max(maxY, layer->GetMaxY()) : layer->GetMaxY();
        found = true;
    }
    if (!found)
        return;
    const AxisRange range = NiceAxisRange(minY, maxY, PlotArea(chart).height, ValueSpacing(chart));
    chart.Fit(minX, maxX, static_cast<double>(range.low), static_cast<double>(range.high));
    // The library centres the range on half the plot's size in whole pixels, half a pixel off
    // where that size is odd: the range's ends go onto the plot's edges exactly.
    chart.SetPos(minX - chart.GetMarginLeft() / chart.GetScaleX(),
                 static_cast<double>(range.high) + chart.GetMarginTop() / chart.GetScaleY());
}
