#pragma once
// The "录制" button: asks for a CSV path and records every sample of the running session from then
// on, shows the file and the count on the status bar, and puts the file in place when the button
// is pressed again or the session ends. A file that cannot be put in place is shown as a failure;
// a write that fails (a full disk), or a writer that cannot keep up, ends the recording at once,
// keeps the rows written before and says so. A session that ends on an error (a lost link) keeps
// that error on the bar, the recording's end said after it.
#include "debug/SessionObservers.h"
#include "record/SampleRecorder.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <functional>

class SampleFeed;
class wxButton;
class wxWindow;

class RecordingControl : public wxEvtHandler, public SessionObserver {
public:
    // report: the status bar (text, error); standingError: the error it shows now, empty when none,
    // which the running count does not cover up.
    RecordingControl(wxWindow& parent, wxButton& button, SampleFeed& feed,
                     std::function<void(const wxString&, bool)> report, std::function<wxString()> standingError);
    // A window closed while recording still keeps what was recorded.
    ~RecordingControl() override;

    // The button works only while a session runs; the end of a session ends its recording.
    void SessionRunning(bool running) override;
    // Starts recording to path (UTF-8); false (and said on the status bar) when no file can be made.
    bool Start(const wxString& path);
    // Ends the recording; false when its file could not be put in place.
    bool Stop() { return Finish(wxString()); }
    bool Recording() const { return m_recorder.IsOpen(); }
    // A marker set while recording goes into the file among the samples.
    void Mark(const Marker& marker);
    uint64_t Rows() const { return m_recorder.Rows(); }

private:
    // Ends the recording and says how, after the standing error when there is one.
    bool Finish(const wxString& standingError);
    void OnButton(wxCommandEvent& event);
    void OnRecorderTrouble();
    void OnCountTick(wxTimerEvent& event);
    void ShowCount();

    wxWindow& m_parent;
    wxButton& m_button;
    SampleFeed& m_feed;
    std::function<void(const wxString&, bool)> m_report;
    std::function<wxString()> m_standingError;
    SampleRecorder m_recorder;
    wxTimer m_countTimer;
    wxString m_path;
};
