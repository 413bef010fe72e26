/*
 * Turns a scan's measurements into heights above each key's baseline and paints them as a row of
 * columns. BarOf makes one ScanBar from a key's figures; SetBars takes the whole set and asks for
 * a repaint if it differs. OnPaint scales all columns by the one ScaleTop, so heights compare
 * between keys. A value not measured stays an empty optional and its mark is left out.
 */
#include "ui/scan/ScanBarView.h"

#include "StatusColours.h"
#include "UiText.h"
#include "ui/keys/KeyPanel.h"

#include <wx/dcbuffer.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kViewHeight = 120;
constexpr int kTextHeight = 32;
constexpr int kMinScale = 50;
const wxColour kEnoughColour(60, 170, 60);
const wxColour kShortColour(240, 160, 0);
const wxColour kFailingColour(210, 30, 30);
const wxColour kUnmeasuredColour(160, 160, 160);
const wxColour kNoiseColour(200, 200, 200);
const wxColour kThresholdColour(0, 0, 255);
const wxColour kScannedFrameColour(0, 0, 90);

int Rounded(double value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace

ScanBar BarOf(const ScanFigures& figures, const wxString& label, bool scanned)
{
    ScanBar bar;
    bar.label = label;
    bar.scanned = scanned;
    // The verdict and SNR are set before the early return, so a key without a baseline still gets
    // its colour and text.
    bar.verdict = JudgeMargin(figures);
    bar.snr = figures.stats.snr;
    // Without a baseline there is nothing to stand the bar on.
    if (!figures.stats.baseline)
        return bar;
    const double baseline = *figures.stats.baseline;
    // With a baseline of 1000, a latest sample of 1042.6 gives a level of 43. A sample under the
    // baseline gives a negative height, which OnPaint draws at the column's foot.
    if (figures.latest)
        bar.level = Rounded(*figures.latest - baseline);
    if (figures.stats.idleMax)
        bar.noiseTop = Rounded(*figures.stats.idleMax - baseline);
    bar.threshold = Rounded(figures.target.threshold - baseline);
    if (figures.pressPeak)
        bar.pressPeak = Rounded(*figures.pressPeak - baseline);
    return bar;
}

ScanBarView::ScanBarView(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    // wxAutoBufferedPaintDC needs this style: the system then erases nothing, and OnPaint must
    // fill the whole background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(-1, FromDIP(kViewHeight)));
    SetToolTip(Tr("扫描：每个按键的当前信号（高于基线的部分）、噪声带、触发阈值（蓝线）和上次按下的峰值（黑线）。"
                  "绿色：阈值余量足够；橙色：余量不足；红色：阈值不在空闲与按下之间。"));
    Bind(wxEVT_PAINT, &ScanBarView::OnPaint, this);
}

void ScanBarView::SetBars(std::vector<ScanBar> bars)
{
    // The scan hands over bars on every timer tick, so equal sets are dropped here to spare a
    // repaint.
    if (bars == m_bars)
        return;
    m_bars = std::move(bars);
    Refresh(false);
}

// Used for both the bar and the text under it. The switch has no default; a value it does not
// return for ends at the grey below.
wxColour ScanBarView::VerdictColour(MarginVerdict verdict)
{
    switch (verdict) {
    case MarginVerdict::Enough:
        return kEnoughColour;
    case MarginVerdict::Short:
        return kShortColour;
    case MarginVerdict::Failing:
        return kFailingColour;
    case MarginVerdict::Unmeasured:
        break;
    }
    return kUnmeasuredColour;
}

int ScanBarView::ScaleTop() const
{
    // Starting from kMinScale keeps a few counts of noise from filling the column, and keeps the
    // result above zero, since OnPaint divides by it. A highest mark of 200 gives 220; missing and
    // negative marks do not count.
    int top = kMinScale;
    for (const ScanBar& bar : m_bars) {
        for (const std::optional<int>& mark : {bar.level, bar.noiseTop, bar.threshold, bar.pressPeak})
            top = std::max(top, mark.value_or(0));
    }
    return top + top / 10;
}

void ScanBarView::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    dc.SetFont(GetFont());
    // The key panel's tile pitch, so that each bar stands under its key's tile at any pixel density.
    const int barGap = FromDIP(KeyPanel::kTilePitch.gap);
    const int barWidth = FromDIP(KeyPanel::kTilePitch.width);
    const int textHeight = FromDIP(kTextHeight);
    const int plotHeight = std::max(GetClientSize().GetHeight() - textHeight - barGap, 1);
    const int top = ScaleTop();
    const int count = static_cast<int>(m_bars.size());
    // The width each column can have once the gaps are taken: 1000 pixels, a gap of 4 and 16 bars
    // give 996 / 16 - 4 = 58. Columns narrow to this when the tile width does not fit, and the
    // count check avoids dividing by zero.
    const int room = count > 0 ? (GetClientSize().GetWidth() - barGap) / count - barGap : barWidth;
    const int width = std::max(std::min(barWidth, room), 1);
    // Counts above the baseline to a y in the column; below the baseline stays at its foot.
    const auto yOf = [&](int counts) { return barGap + plotHeight - plotHeight * std::max(counts, 0) / top; };
    for (int i = 0; i < count; ++i) {
        const ScanBar& bar = m_bars[i];
        const int left = barGap + i * (width + barGap);
        // With a gap of 4, a plot height of 84 and a top of 220, the foot is at 88 and a level of
        // 110 at 46, so its bar is 43 pixels tall. The added pixel keeps a zero level visible.
        const int foot = yOf(0);
        dc.SetPen(bar.scanned ? wxPen(kScannedFrameColour, 2) : *wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(kOrdinaryColour));
        dc.DrawRectangle(left, barGap, width, plotHeight);
        // Drops the frame's pen so the noise band and the bar get no outline. The marks are
        // painted from back to front, the threshold line last so that nothing covers it.
        dc.SetPen(*wxTRANSPARENT_PEN);
        if (bar.noiseTop) {
            dc.SetBrush(wxBrush(kNoiseColour));
            dc.DrawRectangle(left + 1, yOf(*bar.noiseTop), width - 2, foot - yOf(*bar.noiseTop) + 1);
        }
        if (bar.level) {
            const int barLeft = left + width / 4;
            dc.SetBrush(wxBrush(VerdictColour(bar.verdict)));
            dc.DrawRectangle(barLeft, yOf(*bar.level), width / 2, foot - yOf(*bar.level) + 1);
        }
        if (bar.pressPeak) {
            dc.SetPen(wxPen(*wxBLACK, 2));
            dc.DrawLine(left + width / 8, yOf(*bar.pressPeak), left + width - width / 8, yOf(*bar.pressPeak));
        }
        if (bar.threshold) {
            dc.SetPen(wxPen(kThresholdColour, 2));
            dc.DrawLine(left + 1, yOf(*bar.threshold), left + width - 1, yOf(*bar.threshold));
        }
        const wxString snr = bar.snr ? wxString::Format(wxS("SNR %.1f"), *bar.snr) : wxString(wxS("SNR -"));
        dc.SetTextForeground(VerdictColour(bar.verdict));
        dc.DrawLabel(bar.label + wxS("\n") + snr, wxRect(left, barGap + plotHeight, width, textHeight),
                     wxALIGN_CENTER);
    }
}
