#pragma once
// What the live chart shows and when it repaints, for the bare comparison windows: the simulated
// board's signal at its 200 samples a second, handed on in batches of five into the 250-point
// window, looked at on each tick, repainted by the same rule as the program's chart. So a bare
// window repaints the curve the program would, as often as the program would.
#include "debug/ChartRepaintGate.h"
#include "debug/SampleWindow.h"
#include "sim/SimSignal.h"

#include <cstdint>
#include <vector>

class BareChartFeed {
public:
    using Clock = ChartRepaintGate::Clock;

    explicit BareChartFeed(Clock::time_point start) : m_start(start) {}

    // Brings the window up to now; true when the chart is to be repainted with the curve.
    bool Tick(Clock::time_point now);
    const std::vector<double>& Xs() const { return m_xs; }
    const std::vector<double>& Ys() const { return m_ys; }

private:
    Clock::time_point m_start;
    SimSignal m_signal{1};
    SampleWindow m_window;
    uint64_t m_samplesFed = 0;
    std::vector<double> m_xs;
    std::vector<double> m_ys;
    ChartRepaintGate m_gate;
};
