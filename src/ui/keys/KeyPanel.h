#pragma once
// The keys at a glance, under the chart: one tile per enabled channel ("1 TK0"), lit while its
// touch bit is set, with the presses counted since the session started and the charted channel
// marked. Clicking a tile asks for that channel to be charted. Drawn by itself; what it shows is
// given whole with ShowKeys, and it repaints only when that changes.
#include "debug/KeyTouches.h"

#include <wx/panel.h>

#include <functional>
#include <vector>

class KeyPanel : public wxPanel {
public:
    // A tile's width and the gap between tiles, in device-independent pixels: ten tiles fit the
    // chart's width on a 1366 x 768 display. The scan's bars stand under the tiles at this pitch.
    struct Pitch {
        int width;
        int gap;
    };
    static constexpr Pitch kTilePitch{96, 4};
    // Told the channel (1-based) of a clicked tile.
    using ChooseChannel = std::function<void(int channel)>;

    KeyPanel(wxWindow* parent, ChooseChannel choose);

    // labels: one per enabled channel, channel i + 1 first; charted: the channel charted (0: none).
    void ShowKeys(const std::vector<wxString>& labels, const KeyStates& states, int charted);

    const std::vector<wxString>& Labels() const { return m_labels; }
    const KeyStates& States() const { return m_states; }
    bool Lit(int channel) const { return (m_states.touchMask >> (channel - 1)) & 1; }
    int Charted() const { return m_charted; }
    // The tile's place in the panel, for a click; empty for a channel without a tile.
    wxRect TileRect(int channel) const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnClick(wxMouseEvent& event);

    ChooseChannel m_choose;
    std::vector<wxString> m_labels;
    KeyStates m_states;
    int m_charted = 0;
};
