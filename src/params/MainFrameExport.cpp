// Saving the channel table as the C header the firmware includes.
#include "MainFrame.h"

#include "StatusColours.h"
#include "UiText.h"
#include "params/ParameterHeader.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

void MainFrame::OnExportParameters(wxCommandEvent&)
{
    wxCommandEvent plain;
    ExportParameterHeader(plain);
}

void MainFrame::ExportParameterHeader(wxCommandEvent&)
{
    wxFileDialog dialog(this, _("Save As"), wxEmptyString, wxEmptyString, "All Files (*.h)|*.h",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxFileName path(dialog.GetPath());
    if (!path.HasExt())
        path.SetExt("h");
    WriteParameterHeader(path.GetFullPath());
}

void MainFrame::WriteParameterHeader(const wxString& path)
{
    const std::string header = BuildParameterHeader(m_channelCount, m_channelMap, m_threshold);
    // An empty text means the GBK conversion was not available: never write that as a header.
    if (header.empty() || !WriteFileAtomically(path.utf8_string(), header))
        ReportStatus(Tr(">> 参数文件导出失败！"), true);
}
