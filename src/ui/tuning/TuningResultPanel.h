#pragma once
// The table at the end of the guided tuning: the measure of every channel beside its current and
// suggested threshold, with the buttons that adopt the passing suggestions and save the report.
#include "tuning/TuningGuide.h"
#include "ui/tuning/TuningGuideHost.h"

#include <wx/panel.h>

#include <vector>

class wxButton;
class wxListCtrl;

class TuningResultPanel : public wxPanel {
public:
    TuningResultPanel(wxWindow* parent, const TuningGuideHost& host);

    void ShowOutcomes(const std::vector<ChannelOutcome>& outcomes, const SignalSettings& settings);
    // The passing channels' suggestions into the rows; the current-threshold column follows.
    void AdoptSuggestions();
    // Writes the report to path (".csv" added to a name without an extension); false when not written.
    bool SaveReport(const wxString& path);

private:
    friend struct TuningGuideDialogProbe;

    void FillTable();
    void OnAdopt(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);

    const TuningGuideHost& m_host;
    std::vector<ChannelOutcome> m_outcomes;
    SignalSettings m_settings;
    wxString m_date;
    wxListCtrl* m_table = nullptr;
    wxButton* m_adoptButton = nullptr;
    wxButton* m_saveButton = nullptr;
    wxButton* m_closeButton = nullptr;
};

// The channels of a crosstalk list as the operator reads them: "串扰: 通道2, 通道4".
wxString CrosstalkText(const std::vector<int>& channels);
