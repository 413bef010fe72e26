/*
 * Runs a state machine over a list of channels, driven by samples and by the caller's clock. For
 * each channel the idle samples set a rise level, three samples in a row at or above it start the
 * press recording, and three below it end the release wait. Idle and pressed samples share one
 * buffer, which is measured once the idle time is up and again when the channel finishes.
 * Finishing stores an outcome and begins the next channel, so one call may change the channel
 * under its caller. Start must come before samples or ticks.
 */
#include "tuning/TuningGuide.h"

#include "debug/SampleWindow.h"

#include <algorithm>
#include <iterator>
#include <numeric>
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
    std::vector<int> every(static_cast<size_t>(m_channelCount));
    std::iota(every.begin(), every.end(), 1);
    Start(now, every);
}

void TuningGuide::Start(Clock::time_point now, const std::vector<int>& channels)
{
    m_outcomes.clear();
    m_plan.clear();
    // Channels outside the board are dropped while order and repeats stay: 3, 20, 3 on a
    // 16-channel board tunes channel 3 twice.
    std::copy_if(channels.begin(), channels.end(), std::back_inserter(m_plan),
                 [this](int channel) { return channel >= 1 && channel <= m_channelCount; });
    m_planIndex = 0;
    if (m_plan.empty()) {
        m_step = GuideStep::Finished;
        return;
    }
    BeginChannel(m_plan.front(), now);
}

void TuningGuide::BeginChannel(int channel, Clock::time_point now)
{
    m_channel = channel;
    m_samples.clear();
    m_crosstalk.clear();
    m_liveValue.reset();
    m_settledMask.reset();
    m_idleRestarts = 0;
    m_idleFromMs.reset();
    if (m_selectChannel)
        m_selectChannel(channel);
    EnterStep(GuideStep::Idle, now);
}

void TuningGuide::EnterStep(GuideStep step, Clock::time_point now)
{
    m_step = step;
    m_stepStart = now;
    // WaitPress and Release count their runs in this same field. A press leaves it at 3, so
    // without the reset the first low sample of the release would end the channel.
    m_edgeRun = 0;
    m_wrongKey.reset();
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
    // One call ends at most one step, since the next one starts its time at now.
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
    // The measure leaves a touch out of the idle figures; a rise above them that would count as a
    // press means the keys were not idle.
    const int riseLevel = *idle.idleMax + std::max(*idle.noisePp, kMinClearRise);
    int run = 0;
    for (const TouchSample& sample : m_samples) {
        run = !IsSampleSpike(sample.value) && sample.value >= riseLevel ? run + 1 : 0;
        if (run >= kRunForEdge) {
            RestartIdle(now);
            return;
        }
    }
    // With an idle maximum of 12 and a noise of 4 the level is 12 + 10 = 22; with a noise of 15 it
    // is 27. The idle samples stay in m_samples, as the press is measured against them.
    m_riseLevel = riseLevel;
    EnterStep(GuideStep::WaitPress, now);
}

bool TuningGuide::TouchBitsMoved(uint16_t touchMask)
{
    const unsigned channels = (1u << std::min(m_channelCount, 16)) - 1;
    const uint16_t touched = uint16_t(touchMask & channels);
    if (!m_settledMask) {
        m_settledMask = touched;
        return false;
    }
    // With settled bits 101 and a new mask of 100, the low bit has cleared and only 100 stays
    // settled; a later 101 then counts as a touch again.
    const bool cleared = (*m_settledMask & ~touched) != 0;
    // A bit that cleared leaves the settled ones: set again, it is a touch.
    *m_settledMask &= touched;
    return cleared || (touched & ~*m_settledMask) != 0;
}

void TuningGuide::RestartIdle(Clock::time_point now)
{
    m_samples.clear();
    ++m_idleRestarts;
    EnterStep(GuideStep::Idle, now);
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
        if (TouchBitsMoved(record.touchMask)) {
            RestartIdle(now);
            // Reckoned in the record's own time: a touch at 5000 ms keeps samples out until 5100,
            // and each further touched sample moves that on.
            m_idleFromMs = record.timeMs + kTouchSettleMs;
        } else if (!m_idleFromMs || record.timeMs >= *m_idleFromMs) {
            m_samples.push_back({value, false});
        }
        break;
    case GuideStep::WaitPress:
        // The prompted key's signal may rise with a neighbour's press: that is no press of it.
        m_wrongKey = OtherKeyPressed(record.touchMask);
        m_edgeRun = !m_wrongKey && !spike && value >= m_riseLevel ? m_edgeRun + 1 : 0;
        // The three samples that prove the press are not stored, so the recording starts with the
        // next one.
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
        // Inserting at the upper bound keeps the list ascending and the search keeps it free of
        // repeats: 3 joins 2, 5 as 2, 3, 5.
        if (std::find(m_crosstalk.begin(), m_crosstalk.end(), other) == m_crosstalk.end())
            m_crosstalk.insert(std::upper_bound(m_crosstalk.begin(), m_crosstalk.end(), other), other);
    }
}

std::optional<int> TuningGuide::OtherKeyPressed(uint16_t touchMask) const
{
    const uint16_t own = uint16_t(1u << (m_channel - 1));
    // Once the prompted key's own bit is set, other bits no longer block the press.
    if ((touchMask & own) != 0)
        return std::nullopt;
    // Bits set all along are thresholds below the idle level, not keys.
    const uint16_t fresh = uint16_t(touchMask & ~m_settledMask.value_or(0));
    for (int other = 1; other <= m_channelCount && other <= 16; ++other) {
        if ((fresh & (1u << (other - 1))) != 0)
            return other;
    }
    return std::nullopt;
}

void TuningGuide::Skip(Clock::time_point now)
{
    if (m_step == GuideStep::Finished || m_step == GuideStep::Cancelled)
        return;
    FinishChannel(m_step == GuideStep::Release ? OutcomeKind::Measured : OutcomeKind::Skipped, now);
}

void TuningGuide::Cancel()
{
    // Outcomes already stored remain, but the channel in progress gets none.
    if (m_step != GuideStep::Finished)
        m_step = GuideStep::Cancelled;
}

void TuningGuide::FinishChannel(OutcomeKind kind, Clock::time_point now)
{
    ChannelOutcome outcome;
    outcome.channel = m_channel;
    outcome.kind = kind;
    // For a channel without a press the buffer holds idle samples alone, so the signal, the ratio
    // and the suggestion stay absent.
    if (kind != OutcomeKind::Skipped)
        outcome.stats = MeasureSignal(m_samples, m_settings);
    outcome.crosstalk = m_crosstalk;
    m_outcomes.push_back(std::move(outcome));
    // The outcome must be stored first, as BeginChannel clears the samples and crosstalk it is
    // made from.
    if (++m_planIndex < m_plan.size())
        BeginChannel(m_plan[m_planIndex], now);
    else
        m_step = GuideStep::Finished;
}
