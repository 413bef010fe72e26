#pragma once
// The chart's history face: the pause button, and while paused the history drawn in layers of its
// own (the live layers are hidden, untouched), zoomed with the wheel, panned by dragging, with the
// sample under the mouse read out below the chart; the touch timeline follows the chart's span,
// live or paused (it is brought up to date whenever the chart paints). What it shows is the session's history, or a recording loaded from a file.
#include "debug/SessionObservers.h"
#include "record/HistoryViewRange.h"
#include "record/SampleHistory.h"

#include <wx/event.h>

#include <functional>
#include <vector>

class TouchTimelinePanel;
class mpPolygon;
class mpWindow;
class wxButton;
class wxStaticText;

class HistoryChart : public wxEvtHandler, public SessionObserver {
public:
    struct Parts {
        mpWindow* plot;
        std::vector<mpPolygon*> liveLayers;  // hidden while paused
        mpPolygon* thresholdLine;            // its height is shown on the paused view too
        wxButton* pauseButton;
        wxStaticText* readout;
        TouchTimelinePanel* timeline;
    };
    // channelCount: the board's channels, the timeline's rows.
    HistoryChart(const Parts& parts, std::function<int()> channelCount);
    ~HistoryChart() override;

    // Every sample of the feed goes here.
    SampleHistory& Session() { return m_session; }
    bool Paused() const { return m_paused; }
    void Pause();
    void Continue();
    // A session starts (from an empty history) or ends: either ends a pause.
    void SessionRunning(bool running) override;
    // Shows a loaded recording as a paused history until the feed is followed again.
    void ShowRecording(const SampleHistory& recording);
    // The feed fills the chart again (a replay starts): the session's history, emptied.
    void FollowFeed();
    // The live threshold line moved and the chart was fitted to the live layers: a paused view
    // takes the new height and its own span back.
    void ThresholdMoved();

    const HistoryViewRange& View() const { return m_view; }
    // The sample under the plot's pixel x, as the readout shows it; false outside the history.
    bool SampleAtPixel(int x, uint64_t& index, SampleRecord& record) const;

private:
    const SampleHistory& Shown() const { return m_recording != nullptr ? *m_recording : m_session; }
    void Draw();
    // The timeline follows the live window as the chart draws it.
    void ShowLiveTimeline();
    void OnPlotPaint(wxPaintEvent& event);
    void ShowTimeline(const SampleHistory& history, uint64_t first, uint64_t end, double left, double right,
                      double plotLeft, double plotRight);
    double ShareAt(int x) const;
    void ShowReadout(int x);

    void OnWheel(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnPauseButton(wxCommandEvent& event);
    void SwallowWhilePaused(wxMouseEvent& event);

    Parts m_parts;
    std::function<int()> m_channelCount;
    SampleHistory m_session;
    const SampleHistory* m_recording = nullptr;
    mpPolygon* m_curve = nullptr;     // owned by the plot
    mpPolygon* m_threshold = nullptr; // owned by the plot
    HistoryViewRange m_view;
    bool m_paused = false;
    bool m_dragging = false;
    int m_dragX = 0;
    std::vector<double> m_xs;
    std::vector<double> m_ys;
};
