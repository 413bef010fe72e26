/*
 * Turns a rolling window of one channel's samples into the texts shown under the chart. Samples
 * enter the window under the lock; the taking side copies them out under the same lock and
 * measures the copy, together with what it remembers of the last idle level and the last press. A
 * generation counter, raised on each channel switch, tells it when that memory belongs to another
 * channel.
 */
#include "tuning/SignalReadout.h"

#include "tuning/MeasureText.h"

#include <algorithm>
#include <vector>

ReadoutParts FormatReadout(const SignalStats& stats)
{
    ReadoutParts parts;
    parts.baseline = MeasureText(stats.baseline);
    parts.noise = MeasureText(stats.noisePp);
    parts.delta = MeasureText(stats.delta);
    parts.snr = RatioText(stats.snr);
    parts.pass = stats.pass;
    return parts;
}

namespace {

// A press measured against the idle level seen before it: the key has been held longer than the
// window, so the window holds no idle sample of its own.
void MeasureAgainstEarlierIdle(const SignalStats& idle, SignalStats& stats)
{
    const SignalSettings settings;
    stats.baseline = idle.baseline;
    stats.noisePp = idle.noisePp;
    stats.delta = *stats.touchLevel - *idle.baseline;
    // A flat idle signal counts as one count of noise, which keeps the division off zero. A signal
    // of 40 over a noise of 8 gives 5.0, which just meets the default mark.
    stats.snr = *stats.delta / std::max(*idle.noisePp, 1);
    stats.pass = *stats.snr >= settings.passSnr;
}

} // namespace

void SignalReadout::OnSample(const SampleRecord& record)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Another channel's samples say nothing about this one: the window starts again.
    if (record.channel != m_channel) {
        m_window.clear();
        m_channel = record.channel;
        ++m_windowGeneration;
    }
    const bool touched = record.channel >= 1 && record.channel <= 16 &&
                         (record.touchMask & (1u << (record.channel - 1))) != 0;
    m_window.push_back({record.sample, touched});
    if (m_window.size() > kWindow)
        m_window.pop_front();
}

std::optional<ReadoutParts> SignalReadout::TakeIfDue(Clock::time_point now)
{
    if (m_lastTaken && now - *m_lastTaken < kMinInterval)
        return std::nullopt;
    m_lastTaken = now;
    std::vector<TouchSample> samples;
    unsigned generation = 0;
    {
        // Only the copy is made under the lock, so the measuring does not hold up the delivering
        // thread.
        std::lock_guard<std::mutex> hold(m_lock);
        samples.assign(m_window.begin(), m_window.end());
        generation = m_windowGeneration;
    }
    if (generation != m_measuredGeneration) {
        m_measuredGeneration = generation;
        m_lastIdle.reset();
        m_lastPress.reset();
    }
    SignalStats stats = MeasureSignal(samples);
    if (stats.baseline)
        m_lastIdle = stats;
    else if (stats.touchLevel && m_lastIdle)
        MeasureAgainstEarlierIdle(*m_lastIdle, stats);
    if (stats.delta) {
        m_lastPress = stats;
        return FormatReadout(stats);
    }
    if (!m_lastPress)
        return FormatReadout(stats);
    // Baseline and noise still come from the current window; only the signal, its ratio and the
    // verdict are carried over.
    ReadoutParts parts = FormatReadout(stats);
    parts.delta = MeasureText(m_lastPress->delta);
    parts.snr = RatioText(m_lastPress->snr);
    parts.pass = m_lastPress->pass;
    parts.lastPress = true;
    return parts;
}
