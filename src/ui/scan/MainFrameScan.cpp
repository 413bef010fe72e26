// The scan of every key: its button beside "自动阈值选择" with the dwell box, its item in the
// "工具" menu, the bar view under the key panel, and what it needs of the window.
#include "MainFrame.h"

#include "SizerPlace.h"
#include "UiText.h"
#include "ui/keys/KeyPanel.h"
#include "ui/scan/ScanBarView.h"
#include "ui/scan/ScanControl.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

namespace {

constexpr int kScanBorder = 5;

} // namespace

void MainFrame::SetupScan()
{
    auto* button = new wxButton(m_panelHome, wxID_ANY, Tr("扫描全部通道"));
    auto* dwellLabel = new wxStaticText(m_panelHome, wxID_ANY, Tr("停留(秒)"));
    auto* dwell = new wxSpinCtrlDouble(m_panelHome, wxID_ANY);
    InsertBeside(*m_buttonAutoValue, SizerSide::After, dwell, 0, wxALL | wxALIGN_CENTER_VERTICAL, kScanBorder);
    InsertBeside(*m_buttonAutoValue, SizerSide::After, dwellLabel, 0, wxTOP | wxBOTTOM | wxLEFT | wxALIGN_CENTER_VERTICAL,
                 kScanBorder);
    InsertBeside(*m_buttonAutoValue, SizerSide::After, button, 0, wxALL, kScanBorder);
    auto* view = new ScanBarView(m_panelHome);
    InsertBeside(*m_keyPanel, SizerSide::After, view, 0, wxLEFT | wxRIGHT | wxEXPAND, kScanBorder);

    ScanControl::Hooks hooks;
    hooks.targets = [this] {
        std::vector<ScanTarget> targets;
        for (int i = 0; i < std::min(ShownChannels(), kChannelRows); ++i)
            targets.push_back({i + 1, m_threshold[i]});
        return targets;
    };
    hooks.labels = [this] { return KeyLabels(); };
    // The channel to give back is the operator's choice in the selector, not the stream's: on the
    // serial line the samples set the charted channel too, and those of the channel before a switch
    // may still be coming in when a scan starts.
    hooks.charted = [this] {
        const int chosen = m_comboBoxDebugChan->GetSelection();
        return chosen == wxNOT_FOUND ? static_cast<int>(m_currentChannel) : chosen + 1;
    };
    hooks.sessionActive = [this] { return m_sessionActive; };
    hooks.chart = [this](int channel) {
        if (m_sessionActive) {
            ChartChannel(channel);
            return;
        }
        // The session is over: the selector shows the operator's channel for the next one.
        if (channel >= 1 && channel <= static_cast<int>(m_comboBoxDebugChan->GetCount())) {
            m_comboBoxDebugChan->SetSelection(channel - 1);
            m_currentChannel = channel;
        }
    };
    hooks.report = [this](const wxString& text, bool error) { ReportStatus(text, error); };
    hooks.relayout = [this] { m_panelHome->Layout(); };
    m_scanControl = std::make_unique<ScanControl>(*button, *dwell, *view, m_sampleFeed, std::move(hooks));
    m_sessionObservers.Add(*m_scanControl);

    wxMenuItem* item = ToolsMenu().Append(wxID_ANY, Tr("扫描全部通道"));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_scanControl->Toggle(); }, item->GetId());
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            event.Enable(m_sessionActive);
            event.SetText(m_scanControl->Scanning() ? Tr("停止扫描") : Tr("扫描全部通道"));
        },
        item->GetId());
}
