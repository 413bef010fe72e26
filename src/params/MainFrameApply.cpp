// Writing the channel table back to the target.
#include "MainFrame.h"

void MainFrame::OnApplyParameters(wxCommandEvent&)
{
    ReportStatus(wxString(), false);
    HandChoicesToLinks();
    const TableRows written = Rows();
    ChosenLink().ApplyTable(WindowTable(), [this, written](bool last) {
        if (last)
            NoteTableWritten(written);
        ShowWriteTaken(last);
    });
}
