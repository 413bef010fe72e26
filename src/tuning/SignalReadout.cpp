#include "tuning/SignalReadout.h"

#include "tuning/MeasureText.h"

#include <vector>

ReadoutParts FormatReadout(const SignalStats& stats)
{
    return {MeasureText(stats.baseline), MeasureText(stats.noisePp), MeasureText(stats.delta),
            RatioText(stats.snr)};
}

void SignalReadout::OnSample(const SampleRecord& record)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Another channel's samples say nothing about this one: the window starts again.
    if (record.channel != m_channel) {
        m_window.clear();
        m_channel = record.channel;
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
    {
        std::lock_guard<std::mutex> hold(m_lock);
        samples.assign(m_window.begin(), m_window.end());
    }
    return FormatReadout(MeasureSignal(samples));
}
