// Writing the channel table back to the target.
#include "MainFrame.h"

#include "UiText.h"

#include <wx/statusbr.h>

void MainFrame::OnApplyParameters(wxCommandEvent&)
{
    ReportStatus(wxString(), false);
    HandChoicesToLinks();
    ChosenLink().ApplyTable(WindowTable(), [this](bool last) {
        // Every write the board takes says so; the bar turns green for the one that decides.
        if (last)
            ReportSuccess(Tr(">>> 参数设置成功!"));
        else
            m_statusBar->SetStatusText(Tr(">>> 参数设置成功!"), 0);
    });
}
