/*
 * Compares the chart with what was last painted and limits how often it repaints.
 */
#include "debug/ChartRepaintGate.h"

bool ChartRepaintGate::ShouldRepaint(const std::vector<double>& curveYs, const ChartView& view,
                                     Clock::time_point now) const
{
    const bool changed = m_changed || curveYs != m_paintedYs || !(view == m_paintedView);
    return changed && now - m_paintedAt >= kMinInterval;
}

void ChartRepaintGate::Painted(const std::vector<double>& curveYs, const ChartView& view, Clock::time_point now)
{
    m_paintedYs = curveYs;
    m_paintedView = view;
    m_paintedAt = now;
    // Cleared only here, so a change refused for coming too early still counts at a later tick.
    m_changed = false;
}
