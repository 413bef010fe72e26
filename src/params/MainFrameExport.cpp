// Saving the channel table as the C header the firmware includes.
#include "MainFrame.h"

#include "FileChooser.h"
#include "StatusColours.h"
#include "SavePath.h"
#include "UiText.h"
#include "params/ChannelTableCheck.h"
#include "params/ParameterHeader.h"


void MainFrame::OnExportParameters(wxCommandEvent&)
{
    wxCommandEvent plain;
    ExportParameterHeader(plain);
}

void MainFrame::ExportParameterHeader(wxCommandEvent&)
{
    // A header the firmware cannot take is refused before a file is chosen, with apply's message.
    const TableCheck check = CheckChannelTable(TableUse::Export, m_channelCount, m_channelMap, m_threshold);
    if (check.fault == TableFault::NoChannels) {
        ReportStatus(Tr(">> 参数文件导出失败！"), true);
        return;
    }
    if (!check.Passed()) {
        ReportFailure({FailedStep::ThresholdRange, 0, false, check.channel + 1});
        return;
    }
    const wxString path = ChooseFileToSave(
        this, {FileKind::Headers, Tr("导出参数文件"), Tr("C 头文件 (*.h)|*.h"), wxS("para.h")});
    if (!path.empty())
        ExportToChosenPath(path);
}

void MainFrame::ExportToChosenPath(const wxString& chosen)
{
    wxString path;
    if (CompleteSavePath(this, chosen, "h", path))
        WriteParameterHeader(path);
}

void MainFrame::WriteParameterHeader(const wxString& path)
{
    const std::string header = BuildParameterHeader(m_channelCount, m_channelMap, m_threshold);
    // An empty text means the GBK conversion was not available: never write that as a header.
    if (header.empty() || !WriteFileAtomically(path.utf8_string(), header))
        ReportStatus(Tr(">> 参数文件导出失败！"), true);
}
