#pragma once
// Measurement hook for the GUI soak (scripts/bench.sh), on only when TOUCHTUNER_SOAK_REPORT names a
// file: times the chart ticks and the chart's repaints on the GUI thread, the delay from a sample's
// arrival off the link to the end of the repaint that first draws it, and the delay from a click's
// button release (its X server time) to the button handler, and writes the figures to that file
// when the demo ends. SIGTERM closes the window, as it does any window of the tool, so that the
// report gets written.
#include "debug/SampleFeed.h"

#include <wx/event.h>
#include <wx/eventfilter.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

class wxFrame;
class wxWindow;

// Durations in fixed bins, so that hours of ticks take no more memory than the first one.
class DurationHistogram {
public:
    void Add(std::chrono::steady_clock::duration duration);
    void Add(double milliseconds);
    uint64_t Count() const { return m_count; }
    // The smallest bin bound below which the given share of the samples lies, in milliseconds.
    double Quantile(double share) const;
    double MaxMs() const { return m_maxMs; }

private:
    static constexpr double kBinMs = 0.01;
    static constexpr size_t kBins = 20000; // 200 ms; longer ones land in the last bin
    std::array<uint32_t, kBins> m_bins{};
    uint64_t m_count = 0;
    double m_maxMs = 0;
};

// Wire to screen: the chart draws samples in batches of five, and a repaint shows what the tick
// before it copied; so a sample counts as drawn at the end of the first repaint after a tick that
// began once its batch was complete.
class SampleLatency : public SampleConsumer {
public:
    // On the thread that delivers the samples.
    void OnSample(const SampleRecord& record) override;
    // On the GUI thread: a chart tick begins; a repaint of the chart ends.
    void TickStarted();
    void RepaintEnded();
    const DurationHistogram& Latencies() const { return m_latencies; }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr uint64_t kBatch = 5;

    std::mutex m_lock;  // guards the members below
    std::deque<Clock::time_point> m_waiting;  // arrival of each sample not yet drawn, oldest first
    uint64_t m_arrived = 0;
    uint64_t m_drawn = 0;       // samples counted as drawn
    uint64_t m_copiedByTick = 0;  // complete batches when the latest tick began
    DurationHistogram m_latencies;
};

class SoakProbe : public wxEventFilter {
public:
    // Starts measuring the frame's chart ticks, its chart's repaints, the samples of its feed and
    // its button clicks.
    SoakProbe(std::string reportPath, wxFrame* frame, SampleFeed& feed);
    ~SoakProbe() override;
    SoakProbe(const SoakProbe&) = delete;
    SoakProbe& operator=(const SoakProbe&) = delete;

    int FilterEvent(wxEvent& event) override;
    // Writes the report; false when the file cannot be written.
    bool WriteReport() const;

private:
    class PaintTimer;

    void OnFrameClose(wxCloseEvent& event);

    std::string m_reportPath;
    wxFrame* m_frame;
    SampleFeed& m_feed;
    SampleLatency m_latency;
    wxWindow* m_chart = nullptr;
    std::unique_ptr<PaintTimer> m_paintTimer;
    DurationHistogram m_ticks;
    DurationHistogram m_paints;
    DurationHistogram m_clicks;
    // X server time (ms) of the latest button release; 0 before the first.
    uint32_t m_lastReleaseTime = 0;
};
