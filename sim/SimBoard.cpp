/*
 * Holds the state of a simulated touch board and derives samples and touch masks from it on
 * demand, for the time the caller gives. One non-recursive mutex guards that state: the public
 * methods take it themselves, while the helpers ending in Locked rely on their caller holding it.
 * Presses and releases are stored as points on the board's own clock, whose zero is the first time
 * passed to NoteSampleTime. KeyStateLocked turns those points into durations, from which the
 * signal works out levels and touches.
 */
#include "sim/SimBoard.h"

#include <algorithm>

namespace {

bool ValidChannel(int channel) { return channel >= 0 && channel < SimBoard::kMaxChannels; }

}  // namespace

SimBoard::SimBoard(uint64_t seed) : m_signal(seed) {
    // Factory defaults: channel i mapped to key i with threshold 60 + 10 i (4 channels in use).
    for (int i = 0; i < kMaxChannels; ++i) {
        // All ten pairs are filled, not just the four in use, so a later rise in the channel count
        // finds usable values. The highest threshold, 150 for channel 9, still fits a byte.
        m_block[2 * i] = static_cast<uint8_t>(i);
        m_block[2 * i + 1] = static_cast<uint8_t>(60 + 10 * i);
    }
}

int SimBoard::ChannelCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_channelCount;
}

bool SimBoard::SetChannelCount(int count) {
    if (count < 0 || count > kMaxChannels) return false;
    std::lock_guard<std::mutex> lock(m_lock);
    m_channelCount = count;
    // Keeps the streamed index inside the new count: going from 4 channels to 2 while index 3
    // streams falls back to 0.
    if (m_currentIndex >= count) m_currentIndex = 0;
    return true;
}

uint8_t SimBoard::Mapping(int channel) const {
    if (!ValidChannel(channel)) return 0;
    std::lock_guard<std::mutex> lock(m_lock);
    return m_block[2 * channel];
}

uint8_t SimBoard::Threshold(int channel) const {
    if (!ValidChannel(channel)) return 0;
    std::lock_guard<std::mutex> lock(m_lock);
    return m_block[2 * channel + 1];
}

bool SimBoard::SetParameters(int channel, uint8_t mapping, uint8_t threshold) {
    if (!ValidChannel(channel)) return false;
    std::lock_guard<std::mutex> lock(m_lock);
    m_block[2 * channel] = mapping;
    m_block[2 * channel + 1] = threshold;
    return true;
}

bool SimBoard::StoreWritten(int channel, uint8_t mapping, uint8_t threshold) {
    // ChannelCount and SetParameters each take the lock, so this method must not hold it itself.
    const bool altered = m_faults.Has(SimFault::StoresOther) && channel == ChannelCount() - 1;
    return SetParameters(channel, mapping, altered ? static_cast<uint8_t>(threshold - 1) : threshold);
}

std::array<uint8_t, SimBoard::kParameterBlockSize> SimBoard::ParameterBlock() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_block;
}

int SimBoard::CurrentChannelIndex() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_currentIndex;
}

bool SimBoard::SetCurrentChannelIndex(int index) {
    std::lock_guard<std::mutex> lock(m_lock);
    // Tested under the lock, because another thread may change the count. With no channels every
    // index is refused.
    if (index < 0 || index >= m_channelCount) return false;
    m_currentIndex = index;
    return true;
}

bool SimBoard::InDebugMode() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_debugMode;
}

void SimBoard::SetDebugMode(bool on) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_debugMode = on;
}

uint8_t SimBoard::Status() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_status;
}

void SimBoard::SetStatus(uint8_t status) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_status = status;
}

void SimBoard::NoteSampleTime(uint64_t timeMs) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_firstSampleMs) m_firstSampleMs = timeMs;
    // The maximum keeps the latest time from stepping back when callers report out of order.
    m_lastSampleMs = std::max(m_lastSampleMs, timeMs);
}

bool SimBoard::Streamed() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_firstSampleMs.has_value();
}

uint64_t SimBoard::BoardTimeLocked(uint64_t timeMs) const {
    // With an origin of 5000, time 5300 becomes 300 and 4900 becomes 0 instead of wrapping around.
    const uint64_t origin = m_firstSampleMs.value_or(0);
    return timeMs > origin ? timeMs - origin : 0;
}

bool SimBoard::PressKey(int key) {
    if (!ValidChannel(key)) return false;
    std::lock_guard<std::mutex> lock(m_lock);
    // A key already held keeps its start, so pressing it again does not restart its ramp.
    if (!m_heldFrom[key]) m_heldFrom[key] = static_cast<int64_t>(BoardTimeLocked(m_lastSampleMs));
    return true;
}

bool SimBoard::HoldKeyFromBefore(int key) {
    // An hour before the board's time began: any ramp is long over.
    constexpr int64_t kLongBeforeMs = -3600 * 1000;
    if (!ValidChannel(key)) return false;
    std::lock_guard<std::mutex> lock(m_lock);
    m_heldFrom[key] = kLongBeforeMs;
    return true;
}

bool SimBoard::PressKey(int key, uint64_t fromMs) {
    if (!ValidChannel(key)) return false;
    std::lock_guard<std::mutex> lock(m_lock);
    m_heldFrom[key] = static_cast<int64_t>(fromMs);
    return true;
}

bool SimBoard::ReleaseKey(int key) {
    if (!ValidChannel(key)) return false;
    std::lock_guard<std::mutex> lock(m_lock);
    const auto now = static_cast<int64_t>(BoardTimeLocked(m_lastSampleMs));
    // A key released before its press came down (a press scheduled ahead) has nothing to ramp down.
    if (m_heldFrom[key] && now > *m_heldFrom[key])
        m_released[key] = Release{static_cast<uint64_t>(now), static_cast<uint64_t>(now - *m_heldFrom[key])};
    // This also cancels a press that is still scheduled ahead.
    m_heldFrom[key].reset();
    return true;
}

bool SimBoard::SetCrosstalk(int key, int neighbour, bool on) {
    if (!ValidChannel(key) || !ValidChannel(neighbour)) return false;
    std::lock_guard<std::mutex> lock(m_lock);
    const auto bit = static_cast<uint16_t>(1u << neighbour);
    // Crosstalk runs one way: key 2 with neighbour 5 sets bit 0x20 in entry 2 and leaves entry 5
    // alone.
    m_crosstalk[key] = static_cast<uint16_t>(on ? m_crosstalk[key] | bit : m_crosstalk[key] & ~bit);
    return true;
}

SimKeyState SimBoard::KeyStateLocked(int channel, uint64_t timeMs) const {
    SimKeyState key;
    key.channelCount = m_channelCount;
    key.threshold = m_block[2 * channel + 1];
    const uint64_t now = BoardTimeLocked(timeMs);
    // Compared as signed numbers, because HoldKeyFromBefore stores a negative start.
    key.held = m_heldFrom[channel] && static_cast<int64_t>(now) >= *m_heldFrom[channel];
    if (key.held) key.heldForMs = static_cast<uint64_t>(static_cast<int64_t>(now) - *m_heldFrom[channel]);
    const std::optional<Release>& release = m_released[channel];
    // A new press hides the old release. After a 300 ms press released at 500, time 620 gives 120
    // ms released and 300 ms held. The time test also keeps the subtraction from wrapping.
    if (!key.held && release && now >= release->atMs) {
        key.releasedForMs = now - release->atMs;
        key.heldForMs = release->heldForMs;
    }
    key.ownTouches = m_ownTouches;
    return key;
}

int16_t SimBoard::SampleAt(int channel, uint64_t timeMs) const {
    SimKeyState key;
    {
        // Only the key state needs the lock; the signal is const and is sampled after the lock is
        // dropped.
        std::lock_guard<std::mutex> lock(m_lock);
        if (channel < 0 || channel >= m_channelCount) return 0;
        key = KeyStateLocked(channel, timeMs);
    }
    return m_signal.Sample(channel, timeMs, key, m_spikes);
}

uint16_t SimBoard::TouchMaskAt(uint64_t timeMs) const {
    std::lock_guard<std::mutex> lock(m_lock);
    uint16_t mask = 0;
    uint16_t crosstalk = 0;
    for (int i = 0; i < m_channelCount; ++i) {
        const SimKeyState key = KeyStateLocked(i, timeMs);
        if (m_signal.Touched(i, timeMs, key)) mask = static_cast<uint16_t>(mask | (1u << i));
        // Crosstalk follows the held flag, so it ends at the release itself and does not wait for
        // the ramp down.
        if (key.held) crosstalk = static_cast<uint16_t>(crosstalk | m_crosstalk[i]);
    }
    // Only the board's own channels can fire.
    const auto channels = static_cast<uint16_t>((1u << m_channelCount) - 1);
    // With 4 channels the limit is 0x0F, so a crosstalk bit for channel 5 is dropped.
    return static_cast<uint16_t>(mask | (crosstalk & channels));
}
