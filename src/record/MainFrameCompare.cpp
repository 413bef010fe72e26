// The window's wiring of a comparison: its items on the "文件" menu, the reference's parts beside the
// readout, and where the view starts and what its readout's window spans.
#include "MainFrame.h"

#include "ChartWindow.h"
#include "FileChooser.h"
#include "SizerPlace.h"
#include "UiText.h"
#include "record/HistoryCopy.h"
#include "ui/record/CompareControl.h"
#include "ui/record/HistoryChart.h"
#include "ui/record/RecordingErrorText.h"
#include "ui/record/ReplayControl.h"

#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/stattext.h>

namespace {

constexpr int kGap = 10;

} // namespace

// Runs after AppendFileMenu, since it looks that menu up by its title; the text passed to Tr must
// be the same in both places. The history chart must exist as well, because it is dereferenced
// here.
void MainFrame::SetupCompare()
{
    // The channel and the view's start are passed as functions, so the control gets their values
    // at the moment it asks, not those at setup.
    CompareControl::Parts parts{*m_historyChart, *m_mathPlot, *m_referenceLayer,
                                [this] { return static_cast<int>(m_currentChannel); }, [this] { return ViewStartMs(); }};
    m_compareControl = std::make_unique<CompareControl>(*m_staticTextReadout->GetParent(), std::move(parts));
    // Each part is placed after the one inserted before it, so the row reads: SNR, reference SNR,
    // alignment choice, note. Changing the order of these calls would need other anchors.
    InsertBeside(*m_staticTextReadoutSnr, SizerSide::After, m_compareControl->ReferenceSnr(), 0,
                 wxALIGN_CENTER_VERTICAL, 0);
    InsertBeside(*m_compareControl->ReferenceSnr(), SizerSide::After, m_compareControl->AlignmentChoice(), 0,
                 wxLEFT | wxALIGN_CENTER_VERTICAL, kGap);
    InsertBeside(*m_compareControl->AlignmentChoice(), SizerSide::After, m_compareControl->Note(), 0,
                 wxLEFT | wxALIGN_CENTER_VERTICAL, kGap);

    wxMenu* menu = m_menuBar->GetMenu(static_cast<size_t>(m_menuBar->FindMenu(Tr("文件"))));
    menu->AppendSeparator();
    const wxMenuItem* recording = menu->Append(wxID_ANY, Tr("对比录制…"));
    const wxMenuItem* history = menu->Append(wxID_ANY, Tr("以当前历史作为对比"));
    const wxMenuItem* end = menu->Append(wxID_ANY, Tr("结束对比"));
    Bind(wxEVT_MENU, &MainFrame::OnCompareRecordingMenu, this, recording->GetId());
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { CompareWithHistory(); }, history->GetId());
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { EndCompare(); }, end->GetId());
    // wxWidgets asks for the state repeatedly, so the item follows the session's history without
    // other code having to switch it.
    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& event) {
            const SampleHistory& session = m_historyChart->Session();
            event.Enable(session.EndIndex() > session.FirstIndex());
        },
        history->GetId());
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_compareControl->Active()); }, end->GetId());
}

void MainFrame::OnCompareRecordingMenu(wxCommandEvent&)
{
    const wxString path =
        ChooseFileToOpen(this, {FileKind::Recordings, Tr("对比录制"), Tr("CSV 文件 (*.csv)|*.csv"), wxString()});
    // An empty path starts nothing and leaves a comparison that is already shown as it is.
    if (!path.empty())
        CompareWithRecording(path);
}

bool MainFrame::CompareWithRecording(const wxString& path)
{
    // Unlike a replay, a reference may be opened beside a running session.
    RecordingLoad load = LoadRecordingFile(path.utf8_string(), path, Tr("对比录制"));
    // Checked before Start, so a file that fails to load leaves the current comparison untouched.
    if (load.error != RecordingError::None) {
        ReportStatus(RecordingErrorText(path, load), true);
        return false;
    }
    // The records and markers are moved out of load, which must not be used for them afterwards.
    m_compareControl->Start(std::move(load.records), std::move(load.markers), path);
    ReportStatus(wxString::Format(Tr("对比录制：%s"), path), false);
    return true;
}

// Checks for an empty history itself, through the null that CopyHistory returns, and does not rely
// on the menu item being disabled.
bool MainFrame::CompareWithHistory()
{
    std::unique_ptr<SampleHistory> kept = CopyHistory(m_historyChart->Session());
    if (!kept) {
        ReportStatus(Tr("没有可作为对比的历史"), true);
        return false;
    }
    m_compareControl->Start(std::move(kept), m_historyChart->SessionMarkers(), Tr("本次调试的历史"));
    ReportStatus(Tr("以当前历史作为对比"), false);
    return true;
}

void MainFrame::EndCompare()
{
    m_compareControl->End();
}

// A recording whose first sample is at 5000 ms gives 5000. While a session holds the feed the
// answer is 0, even if a recording is still loaded.
uint64_t MainFrame::ViewStartMs() const
{
    // A recording shown or replayed starts where it starts; a session's times count from its start.
    const SampleHistory* recording = m_replayControl->Recording();
    if (SessionHoldsFeed() || recording == nullptr)
        return 0;
    std::vector<SampleRecord> first;
    recording->Read(recording->FirstIndex(), 1, first);
    return first.empty() ? 0 : first.front().timeMs;
}

// Takes the times of the first and last of the newest SignalReadout::kWindow samples and has the
// control show the reference's figures for that stretch. Replayed samples count as well, since the
// replay publishes into the feed this history is subscribed to. Without a comparison or a sample
// there are no figures.
std::optional<ReadoutParts> MainFrame::ReferenceFigures()
{
    if (!m_compareControl->Active())
        return std::nullopt;
    std::vector<SampleRecord> window;
    m_historyChart->Session().ReadTail(SignalReadout::kWindow, window);
    if (window.empty())
        return std::nullopt;
    return m_compareControl->ShowFigures(window.front().timeMs, window.back().timeMs);
}
