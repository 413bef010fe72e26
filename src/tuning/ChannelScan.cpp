/*
 * Runs a scan as a state machine driven by the incoming samples. OnSample either goes along with
 * the stream's own channel or times the dwell on the selected one and moves on through Visit; Take
 * keeps what is left after settling in that channel's bounded queue. The clock is read for a dwell
 * only when a sample arrives, so a silent stream leaves the scan where it is. Figures are worked
 * out from the queues on request and change no state.
 */
#include "tuning/ChannelScan.h"

#include "debug/SampleWindow.h"

#include <algorithm>
#include <cmath>

namespace {

// The idle samples with the touched ones of the last press only: earlier presses, perhaps lighter
// or heavier, do not blur the figure of the one the operator just made.
std::vector<TouchSample> IdleAndLastPress(const std::deque<TouchSample>& samples)
{
    // Searched from the newest sample back: touched flags 0 1 1 0 1 1 0 give the range 4 to 6 (end
    // excluded), so samples 1 and 2 are dropped. With no touched sample both bounds reach 0 and
    // only idle samples are kept.
    size_t lastPressEnd = samples.size();
    while (lastPressEnd > 0 && !samples[lastPressEnd - 1].touched)
        --lastPressEnd;
    size_t lastPressStart = lastPressEnd;
    while (lastPressStart > 0 && samples[lastPressStart - 1].touched)
        --lastPressStart;
    std::vector<TouchSample> kept;
    kept.reserve(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        if (!samples[i].touched || (i >= lastPressStart && i < lastPressEnd))
            kept.push_back(samples[i]);
    }
    return kept;
}

} // namespace

ChannelScan::ChannelScan(std::vector<ScanTarget> targets, ScanSettings settings, Select select, NowMs nowMs)
    : m_settings([&settings] {
          // Clamped during initialization because m_settings is const; a dwell of 50 becomes 200.
          settings.dwellMs = std::clamp(settings.dwellMs, ScanSettings::kMinDwellMs, ScanSettings::kMaxDwellMs);
          return settings;
      }()),
      m_select(std::move(select)), m_nowMs(std::move(nowMs))
{
    for (const ScanTarget& target : targets) {
        ChannelState state;
        state.figures.target = target;
        m_channels.push_back(std::move(state));
    }
}

void ChannelScan::Start(int charted)
{
    if (m_channels.empty())
        return;
    m_charted = charted;
    // Only the progress starts anew: samples and visit counts of an earlier run stay.
    m_rounds = 0;
    m_finished = false;
    m_following = false;
    m_running = true;
    Visit(0);
}

void ChannelScan::Follow()
{
    if (m_channels.empty())
        return;
    m_following = true;
    m_finished = false;
    m_running = true;
    // No channel is measured until the stream shows which one it brings.
    m_current = m_channels.size();
}

void ChannelScan::Stop()
{
    // A finished scan still has to return to the charted channel; one abandoned midway is neither
    // running nor finished, so the newly chosen channel stays.
    if (!m_running && !m_finished)
        return;
    m_running = false;
    if (m_following) {
        m_following = false;
        return;
    }
    m_select(m_charted);
}

int ChannelScan::ScannedChannel() const
{
    return m_running && m_current < m_channels.size() ? m_channels[m_current].figures.target.channel : 0;
}

void ChannelScan::Enter(size_t index)
{
    m_current = index;
    m_settling = m_settings.settleSamples;
    m_dwellStart.reset();
    ++m_channels[index].figures.visits;
}

void ChannelScan::Visit(size_t index)
{
    Enter(index);
    m_select(m_channels[index].figures.target.channel);
    // Read after the call, so time spent selecting does not count towards kSwitchLimitMs.
    m_selectedAt = m_nowMs();
}

void ChannelScan::FollowTo(int channel)
{
    // Entering again on each sample would restart the settling count, and with settleSamples at 5
    // nothing would ever be kept.
    if (m_current < m_channels.size() && m_channels[m_current].figures.target.channel == channel)
        return;
    const auto target = std::find_if(m_channels.begin(), m_channels.end(), [channel](const ChannelState& state) {
        return state.figures.target.channel == channel;
    });
    // For a channel that is no target this is m_channels.size(), the value OnSample and
    // ScannedChannel take as no channel.
    m_current = static_cast<size_t>(target - m_channels.begin());
    if (target != m_channels.end())
        Enter(m_current);
}

void ChannelScan::OnSample(const SampleRecord& record)
{
    if (!m_running)
        return;
    if (m_following) {
        FollowTo(record.channel);
        if (m_current < m_channels.size())
            Take(record);
        return;
    }
    ChannelState& state = m_channels[m_current];
    const uint64_t now = m_nowMs();
    if (record.channel != state.figures.target.channel) {
        if (!m_dwellStart && now - m_selectedAt >= kSwitchLimitMs)
            m_switchIgnored = true;
        return;
    }
    m_switchIgnored = false;
    if (!m_dwellStart)
        m_dwellStart = now;
    // With a dwell of 500 begun at 1000, a sample at 1499 still counts; one at 1500 ends the dwell
    // and is not kept itself.
    if (now - *m_dwellStart >= m_settings.dwellMs) {
        const size_t next = (m_current + 1) % m_channels.size();
        // Counted only on wrapping to the first channel. With rounds at 0 the count is already 1
        // when first compared, so the scan goes on.
        if (next == 0 && ++m_rounds == m_settings.rounds) {
            m_running = false;
            m_finished = true;
            return;
        }
        Visit(next);
        return;
    }
    Take(record);
}

void ChannelScan::Take(const SampleRecord& record)
{
    ChannelState& state = m_channels[m_current];
    if (m_settling > 0) {
        --m_settling;
        return;
    }
    // Channel 1 is bit 0 of the mask, so channel 3 tests 0x0004.
    const uint16_t bit = uint16_t(1u << (record.channel - 1));
    if (state.samples.size() == kKeptSamples)
        state.samples.pop_front();
    state.samples.push_back({record.sample, (record.touchMask & bit) != 0});
}

std::vector<ScanFigures> ChannelScan::Figures() const
{
    std::vector<ScanFigures> figures;
    figures.reserve(m_channels.size());
    for (const ChannelState& state : m_channels)
        figures.push_back(Measure(state));
    return figures;
}

ScanFigures ChannelScan::Measure(const ChannelState& state) const
{
    ScanFigures figures = state.figures;
    const std::vector<TouchSample> kept = IdleAndLastPress(state.samples);
    figures.stats = MeasureSignal(kept, m_settings.signal);
    if (!state.samples.empty())
        figures.latest = state.samples.back().value;
    for (const TouchSample& sample : kept) {
        // The first usable sample seeds the peak, so a press wholly below zero keeps its negative
        // peak.
        if (sample.touched && !IsSampleSpike(sample.value))
            figures.pressPeak = std::max(figures.pressPeak.value_or(sample.value), sample.value);
    }
    const int threshold = figures.target.threshold;
    // A threshold of 120 over an idle maximum of 90 leaves 30; a touch level of 200 leaves 80 on
    // the other side.
    if (figures.stats.idleMax)
        figures.idleMargin = threshold - *figures.stats.idleMax;
    if (figures.stats.touchLevel)
        figures.touchMargin = *figures.stats.touchLevel - threshold;
    return figures;
}
