/*
 * Keeps a window of sample numbers over a history while it is zoomed, panned or the history moves
 * on. Each change ends in Clamp, which moves m_left but never m_span, so the span has to be set
 * before it.
 */
#include "record/HistoryViewRange.h"

#include <algorithm>
#include <cmath>

void HistoryViewRange::Reset(uint64_t first, uint64_t end, double span)
{
    m_first = first;
    m_end = std::max(first, end);
    m_span = std::max(span, kMinSpan);
    m_left = static_cast<double>(m_end) - m_span;
    Clamp();
}

void HistoryViewRange::Bound(uint64_t first, uint64_t end)
{
    m_first = first;
    m_end = std::max(first, end);
    Clamp();
}

void HistoryViewRange::Zoom(double factor, double atShare)
{
    if (!(factor > 0))
        return;
    const double anchor = m_left + atShare * m_span;
    const double held = std::max<double>(static_cast<double>(m_end - m_first), kMinSpan);
    // A history of 100 samples can be zoomed out to 250, one of 5000 to 5000.
    m_span = std::clamp(m_span * factor, kMinSpan, std::max(held, kLiveSpan));
    m_left = anchor - atShare * m_span;
    Clamp();
}

void HistoryViewRange::Pan(double share)
{
    m_left += share * m_span;
    Clamp();
}

std::optional<uint64_t> HistoryViewRange::IndexAt(double atShare) const
{
    // In a view wider than the history, points past the last sample give none.
    const double at = std::floor(m_left + atShare * m_span);
    if (at < static_cast<double>(m_first) || at >= static_cast<double>(m_end))
        return std::nullopt;
    return static_cast<uint64_t>(at);
}

// A history shorter than the view is shown from its first sample; a longer one never shows
// space past either end.
void HistoryViewRange::Clamp()
{
    const double first = static_cast<double>(m_first);
    const double end = static_cast<double>(m_end);
    // The outer max wins when the history is shorter than the span: for 0..100 and span 250, end -
    // m_span is -150 and the view starts at 0.
    m_left = std::max(std::min(m_left, end - m_span), first);
}
