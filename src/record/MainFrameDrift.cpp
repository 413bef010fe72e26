// The window's wiring of the drift summary: its item on the "工具" menu and the dialog it opens.
#include "MainFrame.h"

#include "UiText.h"
#include "ui/drift/DriftDialog.h"
#include "ui/record/HistoryChart.h"
#include "ui/record/ReplayControl.h"

#include <wx/menu.h>
#include <wx/utils.h>

void MainFrame::AppendDriftItem()
{
    wxMenuItem* item = ToolsMenu().Append(wxID_ANY, Tr("漂移…"));
    Bind(wxEVT_MENU, &MainFrame::OnDriftMenu, this, item->GetId());
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(DriftSource() != nullptr); }, item->GetId());
}

const SampleHistory* MainFrame::DriftSource() const
{
    const SampleHistory& session = m_historyChart->Session();
    if (!SessionHoldsFeed() && m_replayControl->Recording() != nullptr)
        return m_replayControl->Recording();
    return session.EndIndex() > session.FirstIndex() ? &session : nullptr;
}

void MainFrame::OnDriftMenu(wxCommandEvent&)
{
    const SampleHistory* source = DriftSource();
    if (source == nullptr)
        return;
    // One summary at a time: a new one replaces the one open.
    for (wxWindow* child : GetChildren()) {
        if (auto* open = dynamic_cast<DriftDialog*>(child))
            open->Destroy();
    }
    const wxString shown = source == m_replayControl->Recording() ? Tr("打开的录制") : Tr("本次调试的历史");
    std::vector<ChannelDrift> drifts;
    {
        wxBusyCursor busy;
        drifts = SummarizeDrift(*source);
    }
    auto* dialog = new DriftDialog(this, shown, std::move(drifts));
    dialog->Show();
}
