#pragma once
// "漂移": the drift summary of the open recording or of the session's history: the plot of each
// channel's level against time, the figures of each channel in a table, and the per-minute table
// saved as CSV. It shows the summary taken when it opened.
#include "record/DriftSummary.h"

#include <wx/dialog.h>

#include <vector>

class wxListCtrl;
class wxStaticText;

class DriftDialog : public wxDialog {
public:
    // source: what was summarised, shown above the plot.
    DriftDialog(wxWindow* parent, const wxString& source, std::vector<ChannelDrift> drifts);

    const std::vector<ChannelDrift>& Drifts() const { return m_drifts; }
    // Writes the per-minute table to path (as the save button does after asking for it); false
    // when it could not be written, which the dialog then says.
    bool SaveCsv(const wxString& path);

private:
    friend struct DriftDialogProbe; // GUI tests read the table and the message

    void FillTable();
    void OnSave(wxCommandEvent& event);

    std::vector<ChannelDrift> m_drifts;
    wxListCtrl* m_table = nullptr;
    wxStaticText* m_message = nullptr;
};
