// The key panel under the chart: every sample's touch mask lights the tiles of all keys, whichever
// channel is charted; a click on a tile charts its channel through the ordinary channel selection.
// The charted channel is marked on its tile, on its row and by its item in the selector.
#include "MainFrame.h"

#include "SizerPlace.h"
#include "ui/record/TouchTimelinePanel.h"
#include "ui/keys/KeyPanel.h"

#include <wx/button.h>
#include <wx/combobox.h>

namespace {

constexpr int kKeyPanelBorder = 5;
constexpr int kSelectorArrowRoom = 60;

} // namespace

void MainFrame::SetupKeyPanel()
{
    m_keyPanel = new KeyPanel(m_panelHome, [this](int channel) { ChartChannel(channel); });
    // Just under the touch timeline, whose rows are the same channels.
    InsertBeside(*m_panelTimeline, SizerSide::After, m_keyPanel, 0, wxLEFT | wxRIGHT | wxEXPAND, kKeyPanelBorder);
    // The selector's items name their keys too ("10 (TK9)"): room for the longest with its arrow.
    const int itemWidth = m_comboBoxDebugChan->GetTextExtent(wxS("10 (TK9)")).GetWidth();
    m_comboBoxDebugChan->SetMinSize(wxSize(itemWidth + kSelectorArrowRoom, -1));
    m_sampleFeed.Subscribe(m_keyTouches);
    m_sessionObservers.Add(m_keyTouches);
}

const std::vector<wxString>& MainFrame::KeyLabels()
{
    return m_keyLabels.Of(m_channelMap, std::min(ShownChannels(), kChannelRows));
}

wxString MainFrame::SelectorItem(int row) const
{
    return wxString::Format(wxS("%d (TK%d)"), row + 1, static_cast<int>(m_channelMap[row]));
}

void MainFrame::UpdateKeyPanel()
{
    m_keyPanel->ShowKeys(KeyLabels(), m_keyTouches.States(), m_currentChannel);
    MarkChartedRow();
}

void MainFrame::MarkChartedRow()
{
    // A button's font comes from the toolkit's style, which is slow to ask (every tick it took a
    // fifth of the streaming window's CPU): the rows are looked at only when the charted one changes.
    const int charted = m_currentChannel;
    if (charted == m_markedChannel)
        return;
    m_markedChannel = charted;
    for (int row = 0; row < kChannelRows; ++row) {
        const wxFontWeight weight = row == charted - 1 ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL;
        wxFont font = m_chanButtons[row]->GetFont();
        if (font.GetWeight() == weight)
            continue;
        font.SetWeight(weight);
        m_chanButtons[row]->SetFont(font);
    }
}

void MainFrame::ChartChannel(int channel)
{
    // A replay has no board to switch; a channel the selector does not offer is not the board's.
    if (!m_sessionActive || channel > static_cast<int>(m_comboBoxDebugChan->GetCount()))
        return;
    m_comboBoxDebugChan->SetSelection(channel - 1);
    wxCommandEvent selected(wxEVT_COMBOBOX, m_comboBoxDebugChan->GetId());
    OnDebugChannelSelected(selected);
}
