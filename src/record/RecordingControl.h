#pragma once
// The "录制" button: asks for a CSV path and records every sample of the running session from then
// on, shows the file and the count on the status bar, and puts the file in place when the button
// is pressed again or the session ends. A file that cannot be written whole is shown as a failure;
// a write that fails, or a writer that cannot keep up, ends the recording at once and says so.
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
    // report: the status bar (text, error); showingError: whether it shows an error now, which the
    // running count does not cover up.
    RecordingControl(wxWindow& parent, wxButton& button, SampleFeed& feed,
                     std::function<void(const wxString&, bool)> report, std::function<bool()> showingError);
    // A window closed while recording still keeps what was recorded.
    ~RecordingControl() override;

    // The button works only while a session runs; the end of a session ends its recording.
    void SessionRunning(bool running) override;
    // Starts recording to path (UTF-8); false (and said on the status bar) when no file can be made.
    bool Start(const wxString& path);
    // Ends the recording; false when its file could not be written.
    bool Stop();
    bool Recording() const { return m_recorder.IsOpen(); }
    uint64_t Rows() const { return m_recorder.Rows(); }

private:
    void OnButton(wxCommandEvent& event);
    void OnRecorderTrouble();
    void OnCountTick(wxTimerEvent& event);
    void ShowCount();

    wxWindow& m_parent;
    wxButton& m_button;
    SampleFeed& m_feed;
    std::function<void(const wxString&, bool)> m_report;
    std::function<bool()> m_showingError;
    SampleRecorder m_recorder;
    wxTimer m_countTimer;
    wxString m_path;
};
