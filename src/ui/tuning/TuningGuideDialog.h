#pragma once
// The guided tuning: prompts the operator key by key, shows the step's progress and the live
// value, and ends on the result table, from which one channel can be measured again. It keeps the
// main window disabled while it measures but leaves other windows (the demo's simulated keys)
// usable, and sits beside the chart. "取消" and closing the window leave the channel table as it
// was. It belongs to one session: when that ends, it measures no more.
#include "debug/SampleFeed.h"
#include "tuning/SampleInbox.h"
#include "tuning/TuningGuide.h"
#include "ui/tuning/TuningGuideHost.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <optional>
#include <vector>

class wxButton;
class wxGauge;
class wxPanel;
class wxStaticText;
class TuningResultPanel;

class TuningGuideDialog : public wxDialog {
public:
    static const char kWindowName[];

    TuningGuideDialog(wxWindow* parent, SampleFeed& feed, TuningGuideHost host);
    ~TuningGuideDialog() override;

    // Selects the first channel and starts the timer that moves the guide on.
    void Begin();
    // Measures one channel again, from the result table.
    void Remeasure(int channel);
    // Takes the waiting samples, ends what is due and shows the step (the timer's work).
    void Advance(TuningGuide::Clock::time_point now);
    // The session ended: a measure under way stops, the results so far are shown, nothing more is
    // measured.
    void EndWithSession();
    bool SessionOver() const { return m_sessionOver; }
    const TuningGuide& Guide() const { return m_guide; }

private:
    friend struct TuningGuideDialogProbe; // GUI tests press the buttons

    wxPanel* BuildStepPanel();
    // Every channel, or only these.
    void Measure(const std::optional<std::vector<int>>& channels);
    bool Measuring() const;
    // Beside the chart, on the display.
    void PlaceBesideChart();
    void ShowStep(TuningGuide::Clock::time_point now);
    void ShowResults();
    void OnSkip(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    // Every way out: the samples stop coming here and the main window is usable again.
    void EndGuide();

    SampleFeed& m_feed;
    SampleInbox m_inbox;
    TuningGuideHost m_host;
    wxString m_markedPrompt;  // the step last marked on the session's chart
    TuningGuide m_guide;
    wxTimer m_timer;
    bool m_subscribed = false;
    bool m_sessionOver = false;

    wxPanel* m_stepPanel = nullptr;
    wxStaticText* m_channelText = nullptr;
    wxStaticText* m_promptText = nullptr;
    wxGauge* m_progress = nullptr;
    wxStaticText* m_valueText = nullptr;
    wxStaticText* m_crosstalkText = nullptr;
    wxStaticText* m_touchText = nullptr;
    wxButton* m_skipButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    TuningResultPanel* m_resultPanel = nullptr;
};
