#pragma once
// The table at the end of the guided tuning: the measure of every channel the guide's runs have
// found beside its current and suggested threshold, with the buttons that measure the chosen row
// again, adopt the passing suggestions and save the report.
#include "tuning/TuningResults.h"
#include "ui/tuning/TuningGuideHost.h"

#include <wx/panel.h>

#include <functional>
#include <vector>

class wxButton;
class wxListCtrl;
class wxStaticText;

class TuningResultPanel : public wxPanel {
public:
    // remeasure is asked to measure the 1-based channel again.
    TuningResultPanel(wxWindow* parent, const TuningGuideHost& host, std::function<void(int channel)> remeasure);

    // The host's results as they are now.
    void ShowResults(const SignalSettings& settings);
    // Nothing can be measured any more; the rest of the table still works.
    void EndOfSession();
    // The passing channels' suggestions into the rows; the current-threshold column follows.
    void AdoptSuggestions();
    // Writes the report to path (".csv" added to a name without an extension); false when not written.
    bool SaveReport(const wxString& path);

private:
    friend struct TuningGuideDialogProbe;

    void FillTable();
    // The channel of the chosen row, 0 when none is chosen.
    int ChosenChannel() const;
    void RemeasureChosen();
    void EnableRemeasure();
    void OnAdopt(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);

    const TuningGuideHost& m_host;
    const std::function<void(int)> m_remeasure;
    std::vector<TunedChannel> m_channels;
    SignalSettings m_settings;
    wxString m_date;
    bool m_sessionOver = false;
    wxListCtrl* m_table = nullptr;
    wxStaticText* m_sessionNote = nullptr;
    wxButton* m_remeasureButton = nullptr;
    wxButton* m_adoptButton = nullptr;
    wxButton* m_saveButton = nullptr;
    wxButton* m_closeButton = nullptr;
};

// The channels of a crosstalk list as the operator reads them: "串扰: 通道2, 通道4".
wxString CrosstalkText(const std::vector<int>& channels);
