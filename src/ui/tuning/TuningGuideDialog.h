#pragma once
// The guided tuning: prompts the operator key by key, shows the step's progress and the live
// value, and ends on the result table. It keeps the main window disabled while it runs but leaves
// other windows (the demo's simulated keys) usable. "取消" and closing the window leave the
// channel table as it was.
#include "debug/SampleFeed.h"
#include "tuning/SampleInbox.h"
#include "tuning/TuningGuide.h"
#include "ui/tuning/TuningGuideHost.h"

#include <wx/dialog.h>
#include <wx/timer.h>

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
    // Takes the waiting samples, ends what is due and shows the step (the timer's work).
    void Advance(TuningGuide::Clock::time_point now);
    const TuningGuide& Guide() const { return m_guide; }

private:
    friend struct TuningGuideDialogProbe; // GUI tests press the buttons

    wxPanel* BuildStepPanel();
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
    TuningGuide m_guide;
    wxTimer m_timer;
    bool m_subscribed = false;

    wxPanel* m_stepPanel = nullptr;
    wxStaticText* m_channelText = nullptr;
    wxStaticText* m_promptText = nullptr;
    wxGauge* m_progress = nullptr;
    wxStaticText* m_valueText = nullptr;
    wxStaticText* m_crosstalkText = nullptr;
    wxButton* m_skipButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    TuningResultPanel* m_resultPanel = nullptr;
};
