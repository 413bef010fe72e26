/*
 * Measures how quickly the window responds during a run and writes counts, medians, 99th
 * percentiles and maxima to a report. The constructor hooks into the sample feed, the chart's
 * event handlers and the application's event filter. A sample's latency runs from OnSample,
 * through the tick that TickStarted marks, to the end of a later paint, where RepaintEnded records
 * it. OnFrameClose takes the hooks off the feed and the chart while both still exist; the
 * destructor removes the filter, and WriteReport only reads the collected figures.
 */
#include "SoakProbe.h"

#include "ControlSearch.h"

#include <mathplot.h>

#include <wx/frame.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// Xvfb stamps input events with CLOCK_MONOTONIC in milliseconds, truncated to 32 bits.
uint32_t ServerTimeNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u);
}

} // namespace

void DurationHistogram::Add(Clock::duration duration)
{
    Add(std::chrono::duration<double, std::milli>(duration).count());
}

// Negative times count as 0, since a negative value cannot become a bin index, and times past the
// range go into the last bin; m_maxMs keeps the largest time itself.
void DurationHistogram::Add(double milliseconds)
{
    const double ms = std::max(0.0, milliseconds);
    const size_t bin = std::min(kBins - 1, static_cast<size_t>(ms / kBinMs));
    ++m_bins[bin];
    ++m_count;
    m_maxMs = std::max(m_maxMs, ms);
}

// Walks the bins until the running count reaches the share: of 200 entries, 0.5 stops at the bin
// holding the 100th. The answer is that bin's upper edge, not the measured time.
double DurationHistogram::Quantile(double share) const
{
    if (m_count == 0)
        return 0;
    const double wanted = share * double(m_count);
    uint64_t below = 0;
    for (size_t i = 0; i < kBins; ++i) {
        below += m_bins[i];
        if (double(below) >= wanted)
            return double(i + 1) * kBinMs;
    }
    return m_maxMs;
}

void SampleLatency::OnSample(const SampleRecord&)
{
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> hold(m_lock);
    m_waiting.push_back(now);
    ++m_arrived;
}

void SampleLatency::TickStarted()
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Only whole batches count as copied: if kBatch is 5, 13 arrivals give 10, and the other 3
    // wait for a later tick.
    m_copiedByTick = m_arrived / kBatch * kBatch;
}

void SampleLatency::RepaintEnded()
{
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> hold(m_lock);
    // A paint without a new tick finds m_drawn level with m_copiedByTick and records nothing.
    for (; m_drawn < m_copiedByTick && !m_waiting.empty(); ++m_drawn) {
        m_latencies.Add(now - m_waiting.front());
        m_waiting.pop_front();
    }
}

// Sits in front of the chart's own handler and times each paint it passes on.
class SoakProbe::PaintTimer : public wxEvtHandler {
public:
    PaintTimer(DurationHistogram& paints, SampleLatency& latency) : m_paints(paints), m_latency(latency) {}

    bool ProcessEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_PAINT)
            return wxEvtHandler::ProcessEvent(event);
        const Clock::time_point start = Clock::now();
        const bool processed = wxEvtHandler::ProcessEvent(event);
        m_paints.Add(Clock::now() - start);
        m_latency.RepaintEnded();
        return processed;
    }

private:
    DurationHistogram& m_paints;
    SampleLatency& m_latency;
};

SoakProbe::SoakProbe(std::string reportPath, wxFrame* frame, SampleFeed& feed)
    : m_reportPath(std::move(reportPath)), m_frame(frame), m_feed(feed), m_chart(FindDescendant<mpWindow>(frame))
{
    m_feed.Subscribe(m_latency);
    if (m_chart) {
        m_paintTimer = std::make_unique<PaintTimer>(m_paints, m_latency);
        m_chart->PushEventHandler(m_paintTimer.get());
    }
    // The chart must be back to its own handler before the window tree is torn down.
    m_frame->Bind(wxEVT_CLOSE_WINDOW, &SoakProbe::OnFrameClose, this);
    wxEvtHandler::AddFilter(this);
}

SoakProbe::~SoakProbe()
{
    wxEvtHandler::RemoveFilter(this);
}

void SoakProbe::OnFrameClose(wxCloseEvent& event)
{
    if (m_chart && m_paintTimer) {
        // RemoveEventHandler takes the timer out of the chain without deleting it; m_paintTimer
        // still owns it.
        m_chart->RemoveEventHandler(m_paintTimer.get());
        m_chart = nullptr;
    }
    // The feed goes with the window.
    m_feed.Unsubscribe(m_latency);
    m_frame->Unbind(wxEVT_CLOSE_WINDOW, &SoakProbe::OnFrameClose, this);
    event.Skip();
}

int SoakProbe::FilterEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    // The frame's calls from its workers: in a steady session these are the chart ticks.
    if (type == wxEVT_ASYNC_METHOD_CALL && event.GetEventObject() == m_frame) {
        const Clock::time_point start = Clock::now();
        m_latency.TickStarted();
        // The call is run here so that it can be timed, and Event_Processed keeps wxWidgets from
        // running it a second time.
        static_cast<wxAsyncMethodCallEvent&>(event).Execute();
        m_ticks.Add(Clock::now() - start);
        return Event_Processed;
    }
    if (type == wxEVT_LEFT_UP) {
        m_lastReleaseTime = static_cast<uint32_t>(event.GetTimestamp());
    } else if (type == wxEVT_BUTTON && m_lastReleaseTime != 0) {
        // The unsigned difference holds across the 32-bit wrap: a release at 4294967290 and a
        // present time of 4 give 10 ms. The event has not reached its handler yet, so the
        // handler's own time is not counted.
        m_clicks.Add(double(static_cast<int32_t>(ServerTimeNow() - m_lastReleaseTime)));
        m_lastReleaseTime = 0;
    }
    return Event_Skip;
}

bool SoakProbe::WriteReport() const
{
    FILE* out = std::fopen(m_reportPath.c_str(), "w");
    if (!out)
        return false;
    const auto write = [out](const char* name, const DurationHistogram& h) {
        std::fprintf(out, "%s_count=%llu\n%s_median_ms=%.2f\n%s_p99_ms=%.2f\n%s_max_ms=%.2f\n", name,
                     static_cast<unsigned long long>(h.Count()), name, h.Quantile(0.5), name,
                     h.Quantile(0.99), name, h.MaxMs());
    };
    write("tick", m_ticks);
    write("paint", m_paints);
    write("click", m_clicks);
    write("latency", m_latency.Latencies());
    return std::fclose(out) == 0;
}
