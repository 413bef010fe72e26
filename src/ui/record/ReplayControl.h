#pragma once
// Plays a loaded recording back through the sample feed, as the board's samples come in a session,
// at 1x, 4x or 16x: the play button ("播放", "停止播放" while playing) and the speed choice. A
// timer hands on what has fallen due; nothing plays while a session runs. While a recording is
// loaded its position bar stands under the chart: the replay goes on from the place chosen there or
// from a marker jumped to, at the speed chosen.
#include "debug/SessionObservers.h"
#include "record/MarkerList.h"
#include "record/ReplaySource.h"
#include "record/SampleHistory.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <functional>
#include <memory>

class ReplayPositionBar;
class wxButton;
class wxChoice;
class wxWindow;

class ReplayControl : public wxEvtHandler, public SessionObserver {
public:
    struct Hooks {
        std::function<void(const SampleRecord&)> deliver;  // one record into the chart's path
        std::function<void()> starting;                    // a replay starts from its first record
        std::function<void()> ended;                       // every record handed on
    };
    // The position bar is made a child of barParent, for its owner to place.
    ReplayControl(wxButton& playButton, wxChoice& speedChoice, wxWindow& barParent, Hooks hooks);
    ~ReplayControl() override;

    // Takes a recording and its markers to play (stopping one that plays); null drops it.
    void Load(std::unique_ptr<SampleHistory> recording, MarkerList markers = {});
    const SampleHistory* Recording() const { return m_recording.get(); }
    const MarkerList& Markers() const { return m_markers; }
    ReplayPositionBar* PositionBar() const { return m_bar; }
    // The channels the recording names (its channel numbers and touch bits), at most ten; 0 without one.
    int Channels() const { return m_channels; }
    // A session runs: the recording cannot play beside it.
    void SessionRunning(bool running) override;
    void Play();
    void Stop();
    bool Playing() const { return m_source && m_source->Playing(); }
    // Hands on what has fallen due (the timer's work).
    void Advance();
    // Goes on from the recording's time timeMs, playing or not as before; the chart starts again
    // from there when the replay plays.
    void Seek(uint64_t timeMs);
    // Goes to the marker before (direction -1) or after (+1) the replay's place; false when there
    // is none. While playing, within a second after a marker, the one before it counts as the
    // previous.
    bool JumpToMarker(int direction);
    // The recording's time the replay has reached; 0 without a recording.
    uint64_t PlaceMs() const;

private:
    void OnPlayButton(wxCommandEvent& event);
    void OnSpeedChoice(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    ReplaySpeed ChosenSpeed() const;
    void ShowState();
    // The chart starts again from the replay's place.
    void Restart();

    wxButton& m_playButton;
    wxChoice& m_speedChoice;
    Hooks m_hooks;
    std::unique_ptr<SampleHistory> m_recording;
    MarkerList m_markers;
    std::unique_ptr<ReplaySource> m_source;
    ReplayPositionBar* m_bar = nullptr;  // a child of its parent window
    // The replay's place moved since the chart last started: the next Play starts it again.
    bool m_restartChart = true;
    wxTimer m_timer;
    bool m_sessionRunning = false;
    int m_channels = 0;
};
