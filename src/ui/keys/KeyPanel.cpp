#include "ui/keys/KeyPanel.h"

#include "StatusColours.h"
#include "UiText.h"

#include <wx/dcbuffer.h>

#include <algorithm>

namespace {

// Sizes in device-independent pixels, which a display of twice the density draws with twice the pixels.
constexpr int kTileHeight = 38;
constexpr int kChartedBorder = 3;
const wxColour kChartedBorderColour(0, 0, 90);

} // namespace

KeyPanel::KeyPanel(wxWindow* parent, ChooseChannel choose)
    : wxPanel(parent, wxID_ANY), m_choose(std::move(choose))
{
    // wxAutoBufferedPaintDC needs this style; OnPaint then clears the whole background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize(wxSize(-1, FromDIP(kTileHeight + 2 * kTilePitch.gap)));
    SetToolTip(Tr("亮起的按键正被触摸，数字是本次调试以来的触摸次数。点击按键即显示该通道的曲线。"));
    Bind(wxEVT_PAINT, &KeyPanel::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &KeyPanel::OnClick, this);
}

void KeyPanel::ShowKeys(const std::vector<wxString>& labels, const KeyStates& states, int charted)
{
    if (labels == m_labels && states == m_states && charted == m_charted)
        return;
    m_labels = labels;
    m_states = states;
    m_charted = charted;
    Refresh(false);
}

wxRect KeyPanel::TileRect(int channel) const
{
    const int count = static_cast<int>(m_labels.size());
    // Also keeps the division below from a count of 0.
    if (channel < 1 || channel > count)
        return {};
    // Narrower tiles where the panel is narrower than ten whole ones.
    const int gap = FromDIP(kTilePitch.gap);
    // Each tile takes its width plus one gap, after one leading gap. At normal density ten tiles
    // in 800 pixels get (800 - 4) / 10 - 4 = 75 each instead of 96, and channel 3 starts at 4 + 2
    // * 79 = 162.
    const int room = (GetClientSize().GetWidth() - gap) / count - gap;
    const int width = std::max(std::min(FromDIP(kTilePitch.width), room), 1);
    return {gap + (channel - 1) * (width + gap), gap, width, FromDIP(kTileHeight)};
}

void KeyPanel::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    dc.SetFont(GetFont());
    for (int channel = 1; channel <= static_cast<int>(m_labels.size()); ++channel) {
        const wxRect tile = TileRect(channel);
        const bool lit = Lit(channel);
        dc.SetBrush(wxBrush(lit ? kChannelTouchedColour : kChannelUsableColour));
        // A charted channel of 0 matches no tile, so none is marked then.
        if (channel == m_charted)
            dc.SetPen(wxPen(kChartedBorderColour, FromDIP(kChartedBorder)));
        else
            dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(tile);
        dc.SetTextForeground(lit ? *wxWHITE : kChannelUsableTextColour);
        const wxString text = m_labels[channel - 1] + wxS("\n") +
                              wxString::Format(wxS("%u"), m_states.touches[channel - 1]);
        dc.DrawLabel(text, tile, wxALIGN_CENTER);
    }
}

void KeyPanel::OnClick(wxMouseEvent& event)
{
    for (int channel = 1; channel <= static_cast<int>(m_labels.size()); ++channel) {
        if (TileRect(channel).Contains(event.GetPosition())) {
            m_choose(channel);
            return;
        }
    }
    // A click in a gap or beside the tiles goes on to the default handling.
    event.Skip();
}
