#pragma once
// The chart's history face: the pause button, and while paused the history drawn in layers of its
// own (the live layers are hidden, untouched), zoomed with the wheel, panned by dragging, its values
// fitted to the samples inside the valid band (spikes stand on the plot's edge, marked) or zoomed
// with Ctrl+wheel or a drag on the value axis, "适合全部" showing the whole history fitted again; a
// cursor line follows the mouse and the sample under it is read out below the chart. The touch
// timeline follows the chart's span, live or paused (it is brought up to date whenever the chart is
// asked to repaint, and drawn again from that when it paints). What it shows is the session's
// history, or a recording loaded from a file.
// The markers of what it shows stand on both as labelled lines: the session's own, or the recording's
// while one is shown or replayed.
#include "debug/SessionObservers.h"
#include "record/HistoryValueRange.h"
#include "record/HistoryViewRange.h"
#include "record/MarkerList.h"
#include "record/SampleHistory.h"

#include <wx/event.h>

#include <functional>
#include <optional>
#include <vector>

class ChartWindow;
class MarkerLayer;
class CursorLineLayer;
class SpikeMarksLayer;
class TouchTimelinePanel;
class mpLayer;
class mpPolygon;
class wxButton;
class wxStaticText;

class HistoryChart : public wxEvtHandler, public SessionObserver {
public:
    struct Parts {
        ChartWindow* plot;
        std::vector<mpLayer*> liveLayers;    // hidden while paused
        mpPolygon* thresholdLine;            // its height is shown on the paused view too
        wxButton* pauseButton;
        wxButton* fitButton;  // "适合全部": usable while paused
        wxStaticText* readout;
        TouchTimelinePanel* timeline;
    };
    // channelCount: the board's channels, the timeline's rows; chartedChannel: the one charted,
    // from 1, marked on the timeline.
    HistoryChart(const Parts& parts, std::function<int()> channelCount, std::function<int()> chartedChannel);
    ~HistoryChart() override;

    // Every sample of the feed goes here.
    SampleHistory& Session() { return m_session; }
    // The markers set during the session, emptied with its history.
    MarkerList& SessionMarkers() { return m_sessionMarkers; }
    // What the chart's markers are drawn from now.
    const MarkerList& ShownMarkers() const
    {
        return m_recordingMarkers != nullptr ? *m_recordingMarkers : m_sessionMarkers;
    }
    // Draws the markers again (one was added).
    void MarkersChanged() { Redraw(); }
    // Draws the chart again, paused or live.
    void Redraw();
    // What is drawn under the shown curve is told the stretch of history shown, live or paused,
    // whenever the chart draws it: sample number i stands at plot x xAtZero + i * xPerSample.
    using Underlay = std::function<void(const SampleHistory& history, uint64_t first, uint64_t end,
                                        double xAtZero, double xPerSample)>;
    void SetUnderlay(Underlay underlay) { m_underlay = std::move(underlay); }
    bool Paused() const { return m_paused; }
    void Pause();
    void Continue();
    // A session starts (from an empty history) or ends: either ends a pause.
    void SessionRunning(bool running) override;
    // Shows a loaded recording and its markers (both outliving their showing) as a paused history
    // until the feed is followed again; its markers stay while it is replayed.
    void ShowRecording(const SampleHistory& recording, const MarkerList& markers);
    // The feed fills the chart again (a replay starts): the session's history, emptied.
    void FollowFeed();
    // The live threshold line moved and the chart was fitted to the live layers: a paused view
    // takes the new height and its own span back.
    void ThresholdMoved();

    const HistoryViewRange& View() const { return m_view; }
    // The values from the plot's bottom to its top as last drawn while paused.
    const ValueSpan& ShownValues() const { return m_shownValues; }
    const SpikeMarksLayer& SpikeMarks() const { return *m_spikeMarks; }
    // The cursor line's pixel column; none while it is hidden.
    std::optional<int> CursorPixel() const;
    // The times, in seconds, of the first and last sample that the chart shows, live or paused;
    // false while it shows none.
    bool ShownSeconds(double& first, double& last) const;
    // The sample under the plot's pixel x, as the readout shows it; false outside the history.
    bool SampleAtPixel(int x, uint64_t& index, SampleRecord& record) const;

private:
    const SampleHistory& Shown() const { return m_recording != nullptr ? *m_recording : m_session; }
    // The view across: every sample that the shown history holds.
    void ShowWholeHistory();
    void Draw();
    // The timeline follows the live window as the chart draws it.
    void ShowLiveTimeline();
    // The first sample of the live window that ends at sample end: the session's last 250.
    uint64_t LiveFirst(uint64_t end) const;
    void OnPlotRefresh();
    void OnPlotPaint(wxPaintEvent& event);
    // The timeline and the markers over the samples [first, end); sample number left is drawn at
    // plot x plotLeft, right at plotRight.
    void ShowTimeline(const SampleHistory& history, uint64_t first, uint64_t end, double left, double right,
                      double plotLeft, double plotRight);
    // Sample number i at plot x xAtZero + i * xPerSample; the sample numbers go into indexes.
    void ShowMarkers(const SampleHistory& history, uint64_t first, uint64_t end, double xAtZero,
                     double xPerSample, std::vector<uint64_t>& indexes);
    double ShareAt(int x) const;
    // The share of the plot's height (0 bottom, 1 top) at the plot's pixel y.
    double ValueShareAt(int y) const;
    void ShowReadout(int x);
    void ShowCursor(std::optional<int> x);
    void ZoomValues(double factor, int y);

    void OnWheel(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnPauseButton(wxCommandEvent& event);
    void OnFitButton(wxCommandEvent& event);
    void SwallowWhilePaused(wxMouseEvent& event);

    Parts m_parts;
    std::function<int()> m_channelCount;
    std::function<int()> m_chartedChannel;
    Underlay m_underlay;
    SampleHistory m_session;
    MarkerList m_sessionMarkers;
    const SampleHistory* m_recording = nullptr;
    const MarkerList* m_recordingMarkers = nullptr;
    MarkerLayer* m_markerLayer = nullptr;  // owned by the plot
    mpPolygon* m_curve = nullptr;     // owned by the plot
    mpPolygon* m_threshold = nullptr; // owned by the plot
    SpikeMarksLayer* m_spikeMarks = nullptr; // owned by the plot
    CursorLineLayer* m_cursor = nullptr;     // owned by the plot
    HistoryViewRange m_view;
    // The end of the live window the strip shows: the session's end when the chart was last asked
    // to repaint. A paint draws the strip from it again, so the samples come in since do not make
    // the strip ask for a screen update of its own, after the chart's.
    uint64_t m_liveEnd = 0;
    HistoryValueRange m_values;
    ValueSpan m_fittedValues;
    ValueSpan m_shownValues;
    bool m_paused = false;
    bool m_dragging = false;
    int m_dragX = 0;
    // A drag on the value axis zooms the values about where it started.
    bool m_zoomingValues = false;
    int m_dragY = 0;
    double m_valueAnchor = 0;
    std::vector<double> m_xs;
    std::vector<double> m_ys;
};
