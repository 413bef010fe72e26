// Choosing the charted channel and proposing a threshold from the signal on screen.
#include "MainFrame.h"

#include "ui/scan/ScanControl.h"

#include <wx/combobox.h>
#include <wx/textctrl.h>

void MainFrame::OnDebugChannelSelected(wxCommandEvent&)
{
    const int selection = m_comboBoxDebugChan->GetSelection();
    if (selection == wxNOT_FOUND)
        return;
    m_scanControl->ChannelChosen();
    m_currentChannel = selection + 1;
    // A refused switch leaves the stream stopped and the line where it was.
    if (!ChosenLink().SelectChannel(selection + 1))
        return;
    // The line follows the chosen channel: the restarted serial reader may already have set
    // m_currentChannel from samples of the old channel that waited on the line.
    const int32_t channel = selection + 1;
    if (channel <= kChannelTableSize)
        m_shownThreshold = static_cast<int16_t>(m_threshold[channel - 1]);
    DrawThresholdLine(m_shownThreshold);
}

// GTK raises no selection event for a pick of the item already active. With no item active while
// the list is open, every pick is a change; a list closed without a pick gets its item back.
void MainFrame::OnDebugChannelDropDown(wxCommandEvent& event)
{
    m_debugChannelBeforePopup = m_comboBoxDebugChan->GetSelection();
    m_comboBoxDebugChan->SetSelection(wxNOT_FOUND);
    event.Skip();
}

void MainFrame::OnDebugChannelCloseUp(wxCommandEvent& event)
{
    // The pick, if any, is carried out after the list closes: look once it has been.
    CallAfter([this] {
        if (m_comboBoxDebugChan->GetSelection() == wxNOT_FOUND)
            m_comboBoxDebugChan->SetSelection(m_debugChannelBeforePopup);
    });
    event.Skip();
}

void MainFrame::OnAutoThreshold(wxCommandEvent&)
{
    m_shownThreshold = static_cast<int16_t>(m_sampleWindow.WindowMax() / 2);
    if (m_sampleWindow.PointCount(0) < 2)
        return;
    DrawThresholdLine(m_shownThreshold);
    const int32_t channel = m_currentChannel;
    if (channel < 1 || channel > kChannelRows)
        return;
    EditRowsAsOneStep([this, channel] { m_threshold[channel - 1] = m_shownThreshold; });
}
