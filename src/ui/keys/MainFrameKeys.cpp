// The key panel under the chart: every sample's touch mask lights the tiles of all keys, whichever
// channel is charted; a click on a tile charts its channel through the ordinary channel selection.
#include "MainFrame.h"

#include "ui/record/TouchTimelinePanel.h"
#include "ui/keys/KeyPanel.h"

#include <wx/combobox.h>
#include <wx/sizer.h>

namespace {

constexpr int kKeyPanelBorder = 5;

} // namespace

void MainFrame::SetupKeyPanel()
{
    m_keyPanel = new KeyPanel(m_panelHome, [this](int channel) { ChartChannel(channel); });
    // Just under the touch timeline, whose rows are the same channels.
    wxSizer* column = m_panelTimeline->GetContainingSizer();
    const wxSizerItemList& items = column->GetChildren();
    size_t index = 0;
    while (index < items.size() && items[index]->GetWindow() != static_cast<wxWindow*>(m_panelTimeline))
        ++index;
    column->Insert(index + 1, m_keyPanel, 0, wxLEFT | wxRIGHT | wxEXPAND, kKeyPanelBorder);
    m_sampleFeed.Subscribe(m_keyTouches);
    m_sessionObservers.Add(m_keyTouches);
}

void MainFrame::UpdateKeyPanel()
{
    std::vector<wxString> labels;
    for (int i = 0; i < std::min(ShownChannels(), kChannelRows); ++i)
        labels.push_back(wxString::Format(wxS("%d TK%d"), i + 1, static_cast<int>(m_channelMap[i])));
    m_keyPanel->Show(std::move(labels), m_keyTouches.States(), m_currentChannel);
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
