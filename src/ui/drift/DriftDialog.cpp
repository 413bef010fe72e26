/*
 * Builds a dialog around one fixed set of drift summaries: the constructor lays out the plot, the
 * table, a message line and the buttons, and fills the table once. Saving formats the same
 * summaries as CSV, so plot, table and file agree. The outcome of a save goes into the message
 * line, which stays empty until then.
 */
#include "ui/drift/DriftDialog.h"

#include "FileChooser.h"
#include "UiText.h"
#include "params/ParameterHeader.h"
#include "record/DriftCsv.h"
#include "ui/drift/DriftPlot.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

// A level or a step: a median is a whole or a half.
wxString Level(const std::optional<double>& value)
{
    return value ? wxString::Format("%.1f", *value) : wxString("-");
}

} // namespace

DriftDialog::DriftDialog(wxWindow* parent, const wxString& source, std::vector<ChannelDrift> drifts)
    : wxDialog(parent, wxID_ANY, Tr("漂移"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_drifts(std::move(drifts))
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, source), 0, wxALL, 8);
    // The plot gets its own copy of the summaries. Its proportion of 1 gives it the spare height
    // when the dialog grows, while the table keeps its own.
    sizer->Add(new DriftPlot(this, m_drifts), 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    m_table = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 160), wxLC_REPORT | wxLC_SINGLE_SEL);
    sizer->Add(m_table, 0, wxEXPAND | wxALL, 8);
    m_message = new wxStaticText(this, wxID_ANY, wxEmptyString);
    sizer->Add(m_message, 0, wxLEFT | wxRIGHT, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* save = new wxButton(this, wxID_ANY, Tr("保存每分钟表格…"));
    buttons->Add(save, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CLOSE, Tr("关闭")));
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
    // Filled before the sizer is fitted, because filling sets the table's minimum width and the
    // fit takes the dialog's size from it.
    FillTable();
    SetSizerAndFit(sizer);
    save->Bind(wxEVT_BUTTON, &DriftDialog::OnSave, this);
    save->Enable(!m_drifts.empty());
    // The close button has no handler of its own: as the escape id, it and the Esc key both end
    // the dialog.
    SetEscapeId(wxID_CLOSE);
}

void DriftDialog::FillTable()
{
    const wxString columns[] = {Tr("通道"),     Tr("样本数"),   Tr("分钟数"),          Tr("漂移"),
                                Tr("最大跳变"), Tr("触摸次数"), Tr("最长触摸 (ms)")};
    for (const wxString& column : columns)
        m_table->AppendColumn(column);
    for (const ChannelDrift& drift : m_drifts) {
        // The channel is the row's first column; the returned index addresses the others.
        const long row = m_table->InsertItem(m_table->GetItemCount(), wxString::Format("%d", drift.channel));
        // The casts make each argument the type %llu expects, whatever the width of the count's
        // own type.
        m_table->SetItem(row, 1, wxString::Format("%llu", static_cast<unsigned long long>(drift.samples)));
        m_table->SetItem(row, 2, wxString::Format("%llu", static_cast<unsigned long long>(drift.minutes.size())));
        m_table->SetItem(row, 3, Level(drift.drift));
        m_table->SetItem(row, 4, Level(drift.largestStep));
        m_table->SetItem(row, 5, wxString::Format("%llu", static_cast<unsigned long long>(drift.touches)));
        m_table->SetItem(row, 6, wxString::Format("%llu", static_cast<unsigned long long>(drift.longestTouchMs)));
    }
    // Every heading whole, and the dialog wide enough for all the columns.
    int width = 0;
    for (int column = 0; column < m_table->GetColumnCount(); ++column) {
        m_table->SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
        width += m_table->GetColumnWidth(column);
    }
    // Only the width is raised, with 8 pixels to spare over the columns; the minimum height is
    // carried over.
    m_table->SetMinSize(wxSize(width + 8, m_table->GetMinSize().y));
}

bool DriftDialog::SaveCsv(const wxString& path)
{
    const bool saved = WriteFileAtomically(path.utf8_string(), FormatDriftCsv(m_drifts));
    m_message->SetLabel(wxString::Format(saved ? Tr("每分钟表格已保存：%s") : Tr("每分钟表格无法保存：%s"), path));
    // The label's text has changed length, so the sizer has to place it again.
    Layout();
    return saved;
}

void DriftDialog::OnSave(wxCommandEvent&)
{
    const wxString path =
        ChooseFileToSave(this, {FileKind::Reports, Tr("保存每分钟表格"), Tr("CSV 文件 (*.csv)|*.csv"), wxS("drift.csv")});
    // With an empty path nothing is written and the last message stays.
    if (!path.empty())
        SaveCsv(path);
}
