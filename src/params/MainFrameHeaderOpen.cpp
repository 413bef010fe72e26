// Opening a parameter header back into the channel rows, as edits not yet written to the board.
#include "MainFrame.h"

#include "UiText.h"
#include "params/ParameterHeaderReader.h"
#include "ui/params/HeaderRefusalText.h"

#include <wx/filedlg.h>
#include <wx/menu.h>

#include <algorithm>

void MainFrame::AppendOpenHeaderItem()
{
    // Under "打开录制…", the menu's first item, which keeps Ctrl+O.
    wxMenu* fileMenu = m_menuBar->GetMenu(static_cast<size_t>(m_menuBar->FindMenu(Tr("文件"))));
    const wxMenuItem* item = fileMenu->Insert(1, wxID_ANY, Tr("打开参数文件…") + "\tCtrl+Shift+O");
    Bind(wxEVT_MENU, &MainFrame::OnOpenHeaderMenu, this, item->GetId());
}

void MainFrame::OnOpenHeaderMenu(wxCommandEvent&)
{
    wxFileDialog dialog(this, Tr("打开参数文件"), wxEmptyString, wxEmptyString, Tr("参数文件 (*.h)|*.h"),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        OpenParameterHeader(dialog.GetPath());
}

bool MainFrame::OpenParameterHeader(const wxString& path)
{
    BoardTable table = WindowTable();
    const HeaderRead read = ReadParameterHeaderFile(path.utf8_string(), table);
    if (!read.Passed()) {
        ReportStatus(HeaderRefusalText(path, read), true);
        return false;
    }
    // The rows are the board's channels: a header for another board changes nothing.
    if (m_channelCount == 0) {
        ReportStatus(Tr("尚未读取目标板的通道，请先开始调试，再打开参数文件"), true);
        return false;
    }
    if (table.count != m_channelCount) {
        ReportStatus(wxString::Format(Tr("参数文件有 %d 个通道，目标板有 %d 个通道，未打开（%s）"),
                                      static_cast<int>(table.count), static_cast<int>(m_channelCount), path),
                     true);
        return false;
    }
    LoadTableIntoRows(table);
    ReportStatus(wxString::Format(Tr("已打开参数文件，参数尚未写入目标板（%s）"), path), false);
    return true;
}

void MainFrame::LoadTableIntoRows(const BoardTable& table)
{
    // One step to undo; the rows, their marks and the charted channel's line follow as for typed values.
    EditRowsAsOneStep([this, &table] {
        const int count = std::clamp<int>(table.count, 0, kChannelRows);
        for (int i = 0; i < count; ++i) {
            m_channelMap[i] = table.mapping[i];
            m_threshold[i] = table.threshold[i];
        }
    });
}
