#pragma once
// Decides whether a chart tick repaints. A repaint redraws the whole chart, axes and labels
// included, which costs far more than the tick itself; so a tick repaints only when the curve, a
// line or the view (an operator's zoom or pan) has changed, and at most once per interval.
#include <chrono>
#include <vector>

struct ChartView {
    double posX = 0;
    double posY = 0;
    double scaleX = 0;
    double scaleY = 0;

    bool operator==(const ChartView& other) const
    {
        return posX == other.posX && posY == other.posY && scaleX == other.scaleX && scaleY == other.scaleY;
    }
};

class ChartRepaintGate {
public:
    using Clock = std::chrono::steady_clock;
    // 20 repaints a second keep the curve fluid (the samples arrive as 40 batches of five a second)
    // while a repaint, at about 4 ms, keeps the program well below a fifth of a core.
    static constexpr std::chrono::milliseconds kMinInterval{50};

    // Something other than the curve changed (a line moved, a label changed).
    void MarkChanged() { m_changed = true; }
    bool ShouldRepaint(const std::vector<double>& curveYs, const ChartView& view, Clock::time_point now) const;
    // The chart was repainted showing this curve, ending in this view.
    void Painted(const std::vector<double>& curveYs, const ChartView& view, Clock::time_point now);

private:
    std::vector<double> m_paintedYs;
    ChartView m_paintedView;
    Clock::time_point m_paintedAt{};
    bool m_changed = true;
};
