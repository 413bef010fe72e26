#pragma once
// The part of a history that a paused chart shows: a span of sample numbers that the wheel zooms
// around the mouse and a drag pans, kept inside what the history holds, and the sample under a
// point of the plot. Positions across the plot are given as a share of its width (0 left, 1 right).
#include <cstdint>
#include <optional>

class HistoryViewRange {
public:
    // The live chart's window.
    static constexpr double kLiveSpan = 250;
    // Zooming in stops at this many samples across the plot.
    static constexpr double kMinSpan = 10;

    // Shows the last span samples before end of the history [first, end).
    void Reset(uint64_t first, uint64_t end, double span = kLiveSpan);
    // The history moved on (new samples, old ones dropped by its ring): the view stays where it is
    // as far as the history still holds it.
    void Bound(uint64_t first, uint64_t end);
    // factor below 1 zooms in; the sample under atShare stays under it. Zooming out stops at the
    // whole history (or the live window, for a shorter one).
    void Zoom(double factor, double atShare);
    // Moves the view by a share of its width (positive: towards later samples).
    void Pan(double share);

    // The view covers sample numbers [Left(), Right()).
    double Left() const { return m_left; }
    double Right() const { return m_left + m_span; }
    double Span() const { return m_span; }
    // The sample number drawn at atShare; none outside the history.
    std::optional<uint64_t> IndexAt(double atShare) const;

private:
    void Clamp();

    uint64_t m_first = 0;
    uint64_t m_end = 0;
    double m_left = 0;
    double m_span = kLiveSpan;
};
