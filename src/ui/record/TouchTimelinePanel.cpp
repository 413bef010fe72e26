#include "ui/record/TouchTimelinePanel.h"

#include "StatusColours.h"
#include "debug/TouchController.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

namespace {

// Rows are as tall as their numbers' digits (the text's height less the room under the baseline
// and over the digits), and never under this.
constexpr int kMinRowHeight = 6;
constexpr int kDigitSlack = 4;
constexpr int kRowGap = 1;
constexpr int kNumberGap = 4;
const wxColour kRowColour(225, 225, 225);
const wxColour kChartedFrame(0, 0, 0);

bool NoTouches(const std::vector<std::vector<TouchSpan>>& spans)
{
    return std::all_of(spans.begin(), spans.end(), [](const std::vector<TouchSpan>& row) { return row.empty(); });
}

wxFont NumberFont(const wxWindow& panel)
{
    return panel.GetFont().Smaller();
}

} // namespace

TouchTimelinePanel::TouchTimelinePanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxClientDC measure(this);
    measure.SetFont(NumberFont(*this).Bold());
    m_rowHeight = std::max(FromDIP(kMinRowHeight), measure.GetTextExtent("10").y - FromDIP(kDigitSlack));
    FitRows(0);
    Bind(wxEVT_PAINT, &TouchTimelinePanel::OnPaint, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        ForgetLooks();
        event.Skip();
    });
    Bind(wxEVT_DPI_CHANGED, [this](wxDPIChangedEvent& event) {
        ForgetLooks();
        event.Skip();
    });
}

bool TouchTimelinePanel::SetFont(const wxFont& font)
{
    ForgetLooks();
    return wxPanel::SetFont(font);
}

void TouchTimelinePanel::FitRows(int rows)
{
    m_rows = rows;
    SetMinSize(wxSize(-1, rows * (m_rowHeight + kRowGap) + kRowGap));
}

void TouchTimelinePanel::ShowSpans(std::vector<std::vector<TouchSpan>> spans, std::vector<uint64_t> markers, double left,
                              double right, int xLeft, int xRight, int chartedChannel)
{
    right = std::max(right, left + 1);
    // Without a touch or a marker in view nothing in the strip stands at a time, so a live view
    // that moves on by a few samples draws the same picture.
    const bool sameTimes = (left == m_left && right == m_right) || (markers.empty() && NoTouches(spans));
    if (spans == m_spans && markers == m_markers && sameTimes && xLeft == m_xLeft && xRight == m_xRight &&
        chartedChannel == m_chartedChannel)
        return;
    m_chartedChannel = chartedChannel;
    m_spans = std::move(spans);
    // As tall as the board's rows: the chart above takes the height a smaller board leaves.
    const int rows = std::min<int>(static_cast<int>(m_spans.size()), kChannelRows);
    if (rows != m_rows) {
        FitRows(rows);
        GetParent()->Layout();
    }
    m_markers = std::move(markers);
    m_left = left;
    m_right = right;
    m_xLeft = xLeft;
    m_xRight = std::max(xRight, xLeft + 1);
    Refresh(false);
}

wxRect TouchTimelinePanel::RowRect(int row) const
{
    return wxRect(m_xLeft, kRowGap + row * (m_rowHeight + kRowGap), m_xRight - m_xLeft, m_rowHeight);
}

wxRect TouchTimelinePanel::NumberRect(int row) const
{
    const int left = std::max(m_xLeft - kNumberGap - 3 * m_rowHeight, 0);
    return wxRect(left, RowRect(row).y, std::max(m_xLeft - kNumberGap - left, 0), m_rowHeight);
}

const TouchTimelinePanel::Looks& TouchTimelinePanel::CurrentLooks(wxDC& dc)
{
    if (m_looks.known && m_looks.numbers.size() == static_cast<size_t>(m_rows))
        return m_looks;
    m_looks.known = true;
    m_looks.plain = NumberFont(*this);
    m_looks.bold = m_looks.plain.Bold();
    m_looks.text = GetForegroundColour();
    m_looks.background = GetParent()->GetBackgroundColour();
    m_looks.numbers.clear();
    for (int row = 0; row < m_rows; ++row) {
        Number number{wxString::Format("%d", row + 1), {}, {}};
        dc.SetFont(m_looks.plain);
        number.plain = dc.GetTextExtent(number.text);
        dc.SetFont(m_looks.bold);
        number.bold = dc.GetTextExtent(number.text);
        m_looks.numbers.push_back(number);
    }
    return m_looks;
}

void TouchTimelinePanel::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const Looks& looks = CurrentLooks(dc);
    dc.SetBackground(wxBrush(looks.background));
    dc.Clear();
    const int width = m_xRight - m_xLeft;
    const double perSample = width / (m_right - m_left);
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int row = 0; row < m_rows; ++row) {
        const wxRect band = RowRect(row);
        const int y = band.y;
        const bool charted = row + 1 == m_chartedChannel;
        dc.SetFont(charted ? looks.bold : looks.plain);
        const Number& number = looks.numbers[row];
        const wxRect numberBox = NumberRect(row);
        const wxSize extent = charted ? number.bold : number.plain;
        // Right-aligned, the digits in the middle of the row (the text's blank above and under them
        // may stand out of the row, and is left out).
        const wxRect digits(numberBox.GetRight() + 1 - extent.x, y, extent.x, m_rowHeight);
        m_numberPictures.Draw(dc, number.text, looks.text, looks.background, digits,
                              wxPoint(0, (m_rowHeight - extent.y) / 2));
        dc.SetBrush(wxBrush(kRowColour));
        dc.DrawRectangle(band);
        dc.SetBrush(wxBrush(kChannelTouchedColour));
        for (const TouchSpan& span : m_spans[row]) {
            const double from = std::max<double>(static_cast<double>(span.first), m_left);
            const double to = std::min<double>(static_cast<double>(span.end), m_right);
            if (to <= from)
                continue;
            const int x0 = m_xLeft + static_cast<int>(std::floor((from - m_left) * perSample));
            const int x1 = m_xLeft + static_cast<int>(std::ceil((to - m_left) * perSample));
            // A touch of one sample still gets a pixel.
            dc.DrawRectangle(x0, y, std::max(x1 - x0, 1), m_rowHeight);
        }
        if (charted) {
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.SetPen(wxPen(kChartedFrame));
            dc.DrawRectangle(band.Inflate(0, 1).Inflate(1, 0));
            dc.SetPen(*wxTRANSPARENT_PEN);
        }
    }
    if (m_rows == 0)
        return;
    // The markers cross the rows drawn, from the first's top to the last's bottom.
    const int top = RowRect(0).GetTop() - kRowGap;
    const int bottom = RowRect(m_rows - 1).GetBottom() + kRowGap;
    dc.SetPen(wxPen(kMarkerColour));
    for (const uint64_t marker : m_markers) {
        const int x = m_xLeft + static_cast<int>(std::floor((static_cast<double>(marker) - m_left) * perSample));
        if (x >= m_xLeft && x <= m_xRight)
            dc.DrawLine(x, top, x, bottom + 1);
    }
}
