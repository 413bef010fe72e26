// The operator's edits of the channel rows: undo and redo (the 编辑 menu), the rows back to the
// board's table, and the marks of the values the board does not have yet.
#include "MainFrame.h"

#include "UiText.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// Apart from the red and orange of a value out of range.
const wxColour kUnappliedColour(0, 92, 200);
const wxString kUnappliedMark = wxString::FromUTF8("●");

} // namespace

TableRows MainFrame::Rows() const
{
    return {m_channelCount, m_channelMap, m_threshold};
}

void MainFrame::AppendEditMenu()
{
    auto* menu = new wxMenu;
    const int undo = menu->Append(wxID_ANY, Tr("撤销") + "\tCtrl+Z")->GetId();
    wxMenuItem* redoItem = menu->Append(wxID_ANY, Tr("重做") + "\tCtrl+Y");
    redoItem->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL | wxACCEL_SHIFT, 'Z'));
    const int redo = redoItem->GetId();
    menu->AppendSeparator();
    const int revert = menu->Append(wxID_ANY, Tr("恢复为目标板参数"))->GetId();
    // Right after the 文件 menu.
    const int file = m_menuBar->FindMenu(Tr("文件"));
    m_menuBar->Insert(file == wxNOT_FOUND ? 0 : static_cast<size_t>(file) + 1, menu, Tr("编辑"));
    Bind(wxEVT_MENU, &MainFrame::OnUndoEdit, this, undo);
    Bind(wxEVT_MENU, &MainFrame::OnRedoEdit, this, redo);
    Bind(wxEVT_MENU, &MainFrame::OnRevertToBoard, this, revert);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_editHistory.CanUndo()); }, undo);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_editHistory.CanRedo()); }, redo);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_lastBoardTable.AnyDiffers(Rows())); },
        revert);

}

void MainFrame::AddUnappliedMarks()
{    // The marks go at the end of each row, after the threshold box.
    for (int k = 0; k < kChannelRows; ++k) {
        wxWindow* box = m_levelTexts[k];
        auto* mark = new wxStaticText(box->GetParent(), wxID_ANY, wxString(), wxDefaultPosition,
                                      wxSize(box->GetTextExtent(kUnappliedMark).x + 4, -1), wxST_NO_AUTORESIZE);
        mark->SetForegroundColour(kUnappliedColour);
        mark->SetToolTip(Tr("修改未写入目标板"));
        box->GetContainingSizer()->Add(mark, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 2);
        m_unappliedMarks[k] = mark;
    }
}

void MainFrame::OnUndoEdit(wxCommandEvent&)
{
    TableRows rows = Rows();
    if (m_editHistory.Undo(rows))
        PutRows(rows);
}

void MainFrame::OnRedoEdit(wxCommandEvent&)
{
    TableRows rows = Rows();
    if (m_editHistory.Redo(rows))
        PutRows(rows);
}

void MainFrame::OnRevertToBoard(wxCommandEvent&)
{
    TableRows board = Rows();
    if (!m_lastBoardTable.Restore(board) || !m_lastBoardTable.AnyDiffers(Rows()))
        return;
    EditRowsAsOneStep([this, &board] {
        m_channelCount = static_cast<int8_t>(board.count);
        m_channelMap = board.mapping;
        m_threshold = board.threshold;
    });
}

void MainFrame::EditRowsAsOneStep(const std::function<void()>& change)
{
    const TableRows before = Rows();
    ++m_rowsEditDepth;
    change();
    --m_rowsEditDepth;
    m_editHistory.Record(before, Rows());
    const TableRows after = Rows();
    ShowEditedRows(before, after);
}

void MainFrame::PutRows(const TableRows& rows)
{
    const TableRows before = Rows();
    m_channelCount = static_cast<int8_t>(rows.count);
    m_channelMap = rows.mapping;
    m_threshold = rows.threshold;
    ShowEditedRows(before, rows);
}

void MainFrame::ShowEditedRows(const TableRows& before, const TableRows& after)
{
    // The boxes' change events that follow are this step's, not typed ones.
    ++m_rowsEditDepth;
    if (before.count != after.count) {
        ShowChannelSettings();
        SetChannelRowsEnabled(m_channelCount, true);
        // The selector works in a session only.
        if (!m_sessionActive)
            m_comboBoxDebugChan->Disable();
    } else {
        for (int i = 0; i < std::clamp<int>(m_channelCount, 0, kChannelRows); ++i) {
            ShowChannelMapping(i);
            ShowChannelThreshold(i);
            ShowSelectorItem(i);
        }
    }
    --m_rowsEditDepth;
    ShowUnappliedEdits();
    MoveLineIfCharted(m_currentChannel - 1);
}

void MainFrame::NoteTableWritten(const TableRows& written)
{
    m_lastBoardTable.TakeWritten(written);
    ShowUnappliedEdits();
}

void MainFrame::ShowUnappliedEdits()
{
    const TableRows rows = Rows();
    for (int k = 0; k < kChannelRows; ++k) {
        const LastBoardTable::RowMarks marks = m_lastBoardTable.Compare(rows, k);
        // A row beyond the count keeps its colour, unless it was marked before the count fell.
        if (k < rows.count || m_levelTexts[k]->GetForegroundColour() == kUnappliedColour)
            ColourThresholdBox(k, marks.threshold ? kUnappliedColour : *wxBLACK);
        const wxColour choiceColour = marks.mapping ? kUnappliedColour : *wxBLACK;
        if (m_chanChoices[k]->GetForegroundColour() != choiceColour) {
            m_chanChoices[k]->SetForegroundColour(choiceColour);
            m_chanChoices[k]->Refresh();
        }
        m_unappliedMarks[k]->SetLabel(marks.Any() ? kUnappliedMark : wxString());
    }
    const wxString title = Tr("触控调试软件");
    SetTitle(m_lastBoardTable.AnyDiffers(rows) ? "*" + title : title);
}
