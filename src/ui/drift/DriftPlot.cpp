/*
 * Paints the whole plot afresh on each paint event from the panel's own copy of the summaries. A
 * first pass over all channels finds the common level range and the number of minutes; two small
 * mappings then turn minutes and levels into pixels. After the frame and its figures, each channel
 * is drawn as dots joined by lines, with its name added to the legend in the same colour.
 */
#include "ui/drift/DriftPlot.h"

#include "UiText.h"

#include <wx/dcbuffer.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Room for the level's figures on the left, the legend on top and the minutes below.
constexpr int kLeft = 48;
constexpr int kTop = 22;
constexpr int kRight = 12;
constexpr int kBottom = 22;

// Ten colours told apart on a white ground, one per channel the board can have.
const wxColour kLines[] = {
    wxColour(31, 119, 180), wxColour(255, 127, 14), wxColour(44, 160, 44),  wxColour(214, 39, 40),
    wxColour(148, 103, 189), wxColour(140, 86, 75), wxColour(227, 119, 194), wxColour(127, 127, 127),
    wxColour(188, 189, 34), wxColour(23, 190, 207),
};

// Starts inverted, so the first level found sets both ends, and low still above high afterwards
// means that no level was found.
struct Extent {
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    uint64_t minutes = 1;  // the x axis runs to the end of the last minute
};

Extent ExtentOf(const std::vector<ChannelDrift>& drifts)
{
    Extent extent;
    for (const ChannelDrift& drift : drifts) {
        for (const MinuteLevel& minute : drift.minutes) {
            // Minutes count from 0, so a last minute of 4 makes the axis 5 long; a minute without
            // a level counts too.
            extent.minutes = std::max(extent.minutes, minute.minute + 1);
            if (minute.baseline) {
                extent.low = std::min(extent.low, *minute.baseline);
                extent.high = std::max(extent.high, *minute.baseline);
            }
        }
    }
    if (extent.low > extent.high)
        extent.low = extent.high = 0;
    // A level that did not move still gets a band around it.
    const double margin = std::max((extent.high - extent.low) * 0.1, 1.0);
    // Levels from 100 to 150 give 95 to 155, a flat 100 gives 99 to 101, and no level at all gives
    // -1 to 1. The range is thus never zero, which the level mapping divides by.
    extent.low -= margin;
    extent.high += margin;
    return extent;
}

} // namespace

DriftPlot::DriftPlot(wxWindow* parent, std::vector<ChannelDrift> drifts)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(520, 240)), m_drifts(std::move(drifts))
{
    // The buffered paint DC requires this style; the handler clears the background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &DriftPlot::OnPaint, this);
}

wxColour DriftPlot::LineColour(size_t n)
{
    // The colours repeat after the tenth line: n = 10 gets the first again.
    return kLines[n % std::size(kLines)];
}

void DriftPlot::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const wxSize size = GetClientSize();
    const wxRect area(kLeft, kTop, std::max(size.x - kLeft - kRight, 1), std::max(size.y - kTop - kBottom, 1));
    const Extent extent = ExtentOf(m_drifts);
    const auto x = [&](double minute) {
        return area.x + int(std::lround(minute / double(extent.minutes) * area.width));
    };
    // Pixels grow downwards, so the level's offset is taken from the bottom edge.
    const auto y = [&](double level) {
        return area.GetBottom() - int(std::lround((level - extent.low) / (extent.high - extent.low) * area.height));
    };

    dc.SetPen(*wxLIGHT_GREY_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(area);
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(wxString::Format("%.1f", extent.high), 2, area.y);
    dc.DrawText(wxString::Format("%.1f", extent.low), 2, area.GetBottom() - dc.GetCharHeight());
    dc.DrawText("0", area.x, area.GetBottom() + 2);
    const wxString end = wxString::Format(Tr("%llu 分钟"), static_cast<unsigned long long>(extent.minutes));
    dc.DrawText(end, area.GetRight() - dc.GetTextExtent(end).x, area.GetBottom() + 2);

    int legend = area.x;
    for (size_t n = 0; n < m_drifts.size(); ++n) {
        const ChannelDrift& drift = m_drifts[n];
        dc.SetPen(wxPen(LineColour(n), 2));
        dc.SetBrush(wxBrush(LineColour(n)));
        // A minute without a level breaks the line; each level is a dot at its minute's middle.
        std::vector<wxPoint> run;
        const auto drawRun = [&dc, &run] {
            if (run.size() > 1)
                dc.DrawLines(static_cast<int>(run.size()), run.data());
            // Emptied even when nothing was drawn: a lone point has its dot but no line.
            run.clear();
        };
        uint64_t previous = 0;
        for (const MinuteLevel& minute : drift.minutes) {
            // A minute absent from the list breaks the line as well: with 3, 4 and 6, the run 3-4
            // is drawn at 6, which starts a new one.
            if (!minute.baseline || (!run.empty() && minute.minute != previous + 1))
                drawRun();
            if (minute.baseline) {
                const wxPoint point(x(double(minute.minute) + 0.5), y(*minute.baseline));
                dc.DrawCircle(point, 2);
                run.push_back(point);
            }
            previous = minute.minute;
        }
        // The last run has no gap after it to trigger its drawing.
        drawRun();
        dc.SetTextForeground(LineColour(n));
        const wxString name = wxString::Format(Tr("通道%d"), drift.channel);
        dc.DrawText(name, legend, 2);
        legend += dc.GetTextExtent(name).x + 12;
    }
}
