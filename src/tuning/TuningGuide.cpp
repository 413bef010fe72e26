#include "tuning/TuningGuide.h"

#include "debug/SampleWindow.h"

#include <algorithm>
#include <utility>

TuningGuide::TuningGuide(int channelCount, std::function<void(int)> selectChannel, SignalSettings settings,
                         GuideTimings timings)
    : m_channelCount(std::max(channelCount, 0))
    , m_selectChannel(std::move(selectChannel))
    , m_settings(settings)
    , m_timings(timings)
{
}

void TuningGuide::Start(Clock::time_point now)
{
    m_outcomes.clear();
    if (m_channelCount == 0) {
        m_step = GuideStep::Finished;
        return;
    }
    BeginChannel(1, now);
}

void TuningGuide::BeginChannel(int channel, Clock::time_point now)
{
    m_channel = channel;
    m_samples.clear();
    m_crosstalk.clear();
    m_liveValue.reset();
    if (m_selectChannel)
        m_selectChannel(channel);
    EnterStep(GuideStep::Idle, now);
}

void TuningGuide::EnterStep(GuideStep step, Clock::time_point now)
{
    m_step = step;
    m_stepStart = now;
    m_edgeRun = 0;
}

std::chrono::milliseconds TuningGuide::StepTime() const
{
    switch (m_step) {
    case GuideStep::Idle:
        return m_timings.idle;
    case GuideStep::WaitPress:
        return m_timings.pressWait;
    case GuideStep::RecordPress:
        return m_timings.press;
    case GuideStep::Release:
        return m_timings.releaseWait;
    case GuideStep::Finished:
    case GuideStep::Cancelled:
        break;
    }
    return std::chrono::milliseconds(0);
}

double TuningGuide::Progress(Clock::time_point now) const
{
    const auto total = StepTime();
    if (total.count() <= 0)
        return 1.0;
    const double share = std::chrono::duration<double>(now - m_stepStart) / total;
    return std::clamp(share, 0.0, 1.0);
}

void TuningGuide::Tick(Clock::time_point now)
{
    if (m_step == GuideStep::Finished || m_step == GuideStep::Cancelled || now - m_stepStart < StepTime())
        return;
    switch (m_step) {
    case GuideStep::Idle:
        EndIdle(now);
        break;
    case GuideStep::WaitPress:
        FinishChannel(OutcomeKind::NoPress, now);
        break;
    case GuideStep::RecordPress:
        EnterStep(GuideStep::Release, now);
        break;
    case GuideStep::Release:
        // A finger left on the key must not hold up the other keys.
        FinishChannel(OutcomeKind::Measured, now);
        break;
    case GuideStep::Finished:
    case GuideStep::Cancelled:
        break;
    }
}

void TuningGuide::EndIdle(Clock::time_point now)
{
    const SignalStats idle = MeasureSignal(m_samples, m_settings);
    if (!idle.idleMax) {
        FinishChannel(OutcomeKind::NoSignal, now);
        return;
    }
    m_riseLevel = *idle.idleMax + std::max(*idle.noisePp, kMinClearRise);
    EnterStep(GuideStep::WaitPress, now);
}

void TuningGuide::OnSample(const SampleRecord& record, Clock::time_point now)
{
    // A recording whose time is up ends before a later sample could join it.
    Tick(now);
    if (record.channel != m_channel)
        return;
    const int16_t value = record.sample;
    m_liveValue = value;
    const bool spike = IsSampleSpike(value);
    switch (m_step) {
    case GuideStep::Idle:
        m_samples.push_back({value, false});
        break;
    case GuideStep::WaitPress:
        m_edgeRun = !spike && value >= m_riseLevel ? m_edgeRun + 1 : 0;
        if (m_edgeRun >= kRunForEdge)
            EnterStep(GuideStep::RecordPress, now);
        break;
    case GuideStep::RecordPress:
        m_samples.push_back({value, true});
        WatchCrosstalk(record.touchMask);
        break;
    case GuideStep::Release:
        m_edgeRun = !spike && value < m_riseLevel ? m_edgeRun + 1 : 0;
        if (m_edgeRun >= kRunForEdge)
            FinishChannel(OutcomeKind::Measured, now);
        break;
    case GuideStep::Finished:
    case GuideStep::Cancelled:
        break;
    }
}

void TuningGuide::WatchCrosstalk(uint16_t touchMask)
{
    for (int other = 1; other <= m_channelCount && other <= 16; ++other) {
        if (other == m_channel || (touchMask & (1u << (other - 1))) == 0)
            continue;
        if (std::find(m_crosstalk.begin(), m_crosstalk.end(), other) == m_crosstalk.end())
            m_crosstalk.insert(std::upper_bound(m_crosstalk.begin(), m_crosstalk.end(), other), other);
    }
}

void TuningGuide::Skip(Clock::time_point now)
{
    if (m_step == GuideStep::Finished || m_step == GuideStep::Cancelled)
        return;
    FinishChannel(m_step == GuideStep::Release ? OutcomeKind::Measured : OutcomeKind::Skipped, now);
}

void TuningGuide::Cancel()
{
    if (m_step != GuideStep::Finished)
        m_step = GuideStep::Cancelled;
}

void TuningGuide::FinishChannel(OutcomeKind kind, Clock::time_point now)
{
    ChannelOutcome outcome;
    outcome.channel = m_channel;
    outcome.kind = kind;
    if (kind != OutcomeKind::Skipped)
        outcome.stats = MeasureSignal(m_samples, m_settings);
    outcome.crosstalk = m_crosstalk;
    m_outcomes.push_back(std::move(outcome));
    if (m_channel < m_channelCount)
        BeginChannel(m_channel + 1, now);
    else
        m_step = GuideStep::Finished;
}
