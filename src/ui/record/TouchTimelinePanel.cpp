#include "ui/record/TouchTimelinePanel.h"

#include "StatusColours.h"
#include "debug/TouchController.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRowHeight = 4;
constexpr int kRowGap = 1;
const wxColour kRowColour(225, 225, 225);

} // namespace

TouchTimelinePanel::TouchTimelinePanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(-1, kChannelRows * (kRowHeight + kRowGap) + kRowGap));
    Bind(wxEVT_PAINT, &TouchTimelinePanel::OnPaint, this);
}

void TouchTimelinePanel::Show(std::vector<std::vector<TouchSpan>> spans, double left, double right, int xLeft,
                              int xRight)
{
    right = std::max(right, left + 1);
    if (spans == m_spans && left == m_left && right == m_right && xLeft == m_xLeft && xRight == m_xRight)
        return;
    m_spans = std::move(spans);
    m_left = left;
    m_right = right;
    m_xLeft = xLeft;
    m_xRight = std::max(xRight, xLeft + 1);
    Refresh(false);
}

void TouchTimelinePanel::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    const int width = m_xRight - m_xLeft;
    const double perSample = width / (m_right - m_left);
    dc.SetPen(*wxTRANSPARENT_PEN);
    const int rows = std::min<int>(static_cast<int>(m_spans.size()), kChannelRows);
    for (int row = 0; row < rows; ++row) {
        const int y = kRowGap + row * (kRowHeight + kRowGap);
        dc.SetBrush(wxBrush(kRowColour));
        dc.DrawRectangle(m_xLeft, y, width, kRowHeight);
        dc.SetBrush(wxBrush(kChannelTouchedColour));
        for (const TouchSpan& span : m_spans[row]) {
            const double from = std::max<double>(static_cast<double>(span.first), m_left);
            const double to = std::min<double>(static_cast<double>(span.end), m_right);
            if (to <= from)
                continue;
            const int x0 = m_xLeft + static_cast<int>(std::floor((from - m_left) * perSample));
            const int x1 = m_xLeft + static_cast<int>(std::ceil((to - m_left) * perSample));
            // A touch of one sample still gets a pixel.
            dc.DrawRectangle(x0, y, std::max(x1 - x0, 1), kRowHeight);
        }
    }
}
