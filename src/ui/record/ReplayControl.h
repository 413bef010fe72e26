#pragma once
// Plays a loaded recording back through the sample feed, as the board's samples come in a session,
// at 1x, 4x or 16x: the play button ("播放", "停止播放" while playing) and the speed choice. A
// timer hands on what has fallen due; nothing plays while a session runs.
#include "debug/SessionObservers.h"
#include "record/ReplaySource.h"
#include "record/SampleHistory.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <functional>
#include <memory>

class wxButton;
class wxChoice;

class ReplayControl : public wxEvtHandler, public SessionObserver {
public:
    struct Hooks {
        std::function<void(const SampleRecord&)> deliver;  // one record into the chart's path
        std::function<void()> starting;                    // a replay starts from its first record
        std::function<void()> ended;                       // every record handed on
    };
    ReplayControl(wxButton& playButton, wxChoice& speedChoice, Hooks hooks);
    ~ReplayControl() override;

    // Takes a recording to play (stopping one that plays); null drops it.
    void Load(std::unique_ptr<SampleHistory> recording);
    const SampleHistory* Recording() const { return m_recording.get(); }
    // The channels the recording names (its channel numbers and touch bits), at most ten; 0 without one.
    int Channels() const { return m_channels; }
    // A session runs: the recording cannot play beside it.
    void SessionRunning(bool running) override;
    void Play();
    void Stop();
    bool Playing() const { return m_source && m_source->Playing(); }
    // Hands on what has fallen due (the timer's work).
    void Advance();

private:
    void OnPlayButton(wxCommandEvent& event);
    void OnSpeedChoice(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    ReplaySpeed ChosenSpeed() const;
    void ShowState();

    wxButton& m_playButton;
    wxChoice& m_speedChoice;
    Hooks m_hooks;
    std::unique_ptr<SampleHistory> m_recording;
    std::unique_ptr<ReplaySource> m_source;
    wxTimer m_timer;
    bool m_sessionRunning = false;
    int m_channels = 0;
};
