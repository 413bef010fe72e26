/*
 * Turns the time since the start into the samples due by now, appends the new ones to the window
 * and reports whether the curve is to be repainted.
 */
#include "BareChartFeed.h"

#include <chrono>

namespace {

constexpr uint64_t kSamplePeriodMs = 5;
constexpr int kChannel = 0;

} // namespace

bool BareChartFeed::Tick(Clock::time_point now)
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - m_start);
    // Rounds down to whole batches: with five per batch, 63 ms gives 12 samples, of which 10 are
    // due.
    const uint64_t due = uint64_t(elapsed.count()) / kSamplePeriodMs / kBatchSize * kBatchSize;
    SimKeyState key;
    key.channelCount = 10;
    for (; m_samplesFed < due; ++m_samplesFed) {
        const int16_t sample = m_signal.Sample(kChannel, m_samplesFed * kSamplePeriodMs, key, false);
        m_window.AppendPoint(PlotPoint{0, double(sample)}, 0);
    }
    m_window.CopyPlot(0, m_xs, m_ys);
    // The bare windows have no operator's zoom: the view never changes by itself.
    if (m_xs.size() < 2 || !m_gate.ShouldRepaint(m_ys, ChartView{}, now))
        return false;
    m_gate.Painted(m_ys, ChartView{}, now);
    return true;
}
