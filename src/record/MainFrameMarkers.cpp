// The window's wiring of the markers: the "标记" button beside "录制", the replay's position bar
// under the chart, and the keys M, [ and ].
#include "MainFrame.h"

#include "SizerPlace.h"
#include "ui/record/HistoryChart.h"
#include "ui/record/MarkerControl.h"
#include "ui/record/RecordingControl.h"
#include "ui/record/ReplayControl.h"
#include "ui/record/ReplayPositionBar.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr int kBorder = 5;

} // namespace

// Called from SetupHistory after the replay and recording controls are made, as both are
// dereferenced here.
void MainFrame::SetupMarkers()
{
    MarkerControl::Parts parts{*m_historyChart, *m_recordingControl, [this]() -> std::optional<uint64_t> {
                                   // Gives no time unless a session holds the feed, which includes
                                   // one waiting for its link to return.
                                   if (!SessionHoldsFeed())
                                       return std::nullopt;
                                   return ChosenLink().SessionTimeMs();
                               }};
    m_markerControl = std::make_unique<MarkerControl>(*m_buttonRecord->GetParent(), std::move(parts));
    InsertBeside(*m_buttonRecord, SizerSide::After, m_markerControl->Button(), 0, wxALL, kBorder);
    InsertBeside(*m_markerControl->Button(), SizerSide::After, m_markerControl->TextBox(), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
    InsertBeside(*m_staticTextCursor, SizerSide::Before, m_replayControl->PositionBar(), 0,
                 wxLEFT | wxRIGHT | wxTOP | wxEXPAND, kBorder);
    // SetupHistory adds the recording control only after this call, so the marker control stands
    // ahead of it among the observers.
    m_sessionObservers.Add(*m_markerControl);
    // The char hook comes before the focused control gets the key, so the shortcuts work wherever
    // the focus is in the window.
    Bind(wxEVT_CHAR_HOOK, &MainFrame::OnMarkerKeys, this);
}

void MainFrame::AddMarker(const wxString& text)
{
    m_markerControl->Add(text);
}

void MainFrame::OnMarkerKeys(wxKeyEvent& event)
{
    // What is typed into a box stays there.
    if (event.HasAnyModifiers() || dynamic_cast<wxTextEntry*>(FindFocus()) != nullptr) {
        // Skip hands the key on to the focused control; without it, typing M or a bracket into a
        // text box would be lost. Shift counts as a modifier here too.
        event.Skip();
        return;
    }
    switch (event.GetUnicodeKey()) {
    case 'M':
    case 'm':
        // The handled keys return without Skip, so no other control sees them.
        m_markerControl->Begin();
        return;
    case '[':
        m_replayControl->JumpToMarker(-1);
        return;
    case ']':
        m_replayControl->JumpToMarker(+1);
        return;
    default:
        event.Skip();
    }
}
