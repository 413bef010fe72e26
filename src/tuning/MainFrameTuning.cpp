// Tuning by measurement in the window: the live readout under the chart and the guided tuning.
#include "MainFrame.h"

#include "ChartWindow.h"
#include "StatusColours.h"
#include "UiText.h"
#include "ui/tuning/TuningGuideDialog.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>
#include <utility>

void MainFrame::AppendTuningGuideItem()
{
    wxMenuItem* item = ToolsMenu().Append(wxID_ANY, Tr("调参向导…") + "\tCtrl+G");
    Bind(wxEVT_MENU, &MainFrame::OnTuningGuide, this, item->GetId());
    // The guide measures the running stream, on either link.
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_sessionActive); },
        item->GetId());
}

void MainFrame::OnTuningGuide(wxCommandEvent&)
{
    if (!m_sessionActive)
        return;
    // One guide at a time: this session's is brought forward; one left from an ended session
    // makes way (its results stay with the window).
    if (TuningGuideDialog* open = OpenTuningGuide()) {
        if (!open->SessionOver()) {
            open->Raise();
            return;
        }
        open->Destroy();
    }
    TuningGuideHost host;
    host.channelCount = std::clamp<int>(m_channelCount, 0, kChannelRows);
    host.link = ChosenLink().Description();
    host.results = &m_tuningResults;
    host.selectChannel = [this](int channel) {
        // The operator's own way of switching: the selector, then its handler.
        m_comboBoxDebugChan->SetSelection(channel - 1);
        wxCommandEvent pick(wxEVT_COMBOBOX, m_comboBoxDebugChan->GetId());
        OnDebugChannelSelected(pick);
    };
    host.channelRow = [this](int channel) {
        const int threshold = m_threshold[channel - 1];
        return ReportChannelRow{m_channelMap[channel - 1], threshold, threshold};
    };
    host.adoptThresholds = [this](const std::vector<TuningGuideHost::Adopted>& thresholds) {
        EditRowsAsOneStep([this, &thresholds] {
            for (const TuningGuideHost::Adopted& adopted : thresholds)
                m_threshold[adopted.channel - 1] = adopted.threshold;
        });
    };
    host.report = [this](const wxString& text, bool error) { ReportStatus(text, error); };
    host.chartScreenRect = [this] { return m_mathPlot->GetScreenRect(); };
    host.mark = [this](const wxString& text) { AddMarker(text); };
    auto* guide = new TuningGuideDialog(this, m_sampleFeed, std::move(host));
    guide->Show();
    guide->Begin();
}

TuningGuideDialog* MainFrame::OpenTuningGuide()
{
    // A destroyed guide waits for idle time to go: it no longer counts.
    for (wxWindow* child : GetChildren()) {
        auto* guide = dynamic_cast<TuningGuideDialog*>(child);
        if (guide != nullptr && !guide->IsBeingDeleted())
            return guide;
    }
    return nullptr;
}

void MainFrame::EndTuningGuideSession()
{
    // Told by every end of a session, a loss waited out by a reconnect too (the session observers
    // hear of none then): a guide stepping on would chart channels of no session.
    if (TuningGuideDialog* guide = OpenTuningGuide())
        guide->EndWithSession();
}

void MainFrame::CloseTuningGuide()
{
    // An open guide reads the sample feed, which goes with this window's members.
    while (wxWindow* guide = FindWindowByName(TuningGuideDialog::kWindowName, this))
        delete guide;
}

void MainFrame::UpdateSignalReadout()
{
    const auto parts = m_signalReadout.TakeIfDue(SignalReadout::Clock::now());
    if (!parts)
        return;
    // While comparing, each figure has the reference's beside it: "current | reference".
    const std::optional<ReadoutParts> reference = ReferenceFigures();
    const auto figure = [&](std::string ReadoutParts::*part) {
        wxString text = wxString::FromUTF8(*parts.*part);
        if (reference)
            text += wxS(" | ") + wxString::FromUTF8(*reference.*part);
        return text;
    };
    m_staticTextReadout->SetLabel(wxString::Format(Tr("基线 %s  噪声 %s  信号 %s  SNR "), figure(&ReadoutParts::baseline),
                                                   figure(&ReadoutParts::noise), figure(&ReadoutParts::delta)));
    // The ratio in the colour of its verdict; a press that is over is marked as such.
    wxString snr = wxString::FromUTF8(parts->snr);
    if (parts->lastPress)
        snr += Tr(" (上次按下)");
    m_staticTextReadoutSnr->SetLabel(snr);
    m_staticTextReadoutSnr->SetForegroundColour(SnrVerdictColour(parts->pass));
    m_staticTextReadoutSnr->Refresh();
    m_staticTextReadout->GetContainingSizer()->Layout();
}
