#pragma once
// The model of a simulated touch board: its channels, the parameter block the controller keeps at
// 0x300E, debug mode, the streamed channel, its signal and the faults it has been told to show.
// Every member may be called from any thread.
#include "sim/SimFaults.h"
#include "sim/SimSentLog.h"
#include "sim/SimSignal.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

class SimBoard {
public:
    static constexpr int kMaxChannels = 10;
    static constexpr uint32_t kParameterAddress = 0x300E;
    // Two bytes per channel in the block: mapping, then threshold.
    static constexpr size_t kParameterBlockSize = 2 * kMaxChannels;

    explicit SimBoard(uint64_t seed = 1);

    int ChannelCount() const;
    // False (and nothing changes) outside 0..10.
    bool SetChannelCount(int count);
    // Channels outside 0..9 read as 0.
    uint8_t Mapping(int channel) const;
    uint8_t Threshold(int channel) const;
    // False (and nothing changes) for a channel outside 0..9.
    bool SetParameters(int channel, uint8_t mapping, uint8_t threshold);
    std::array<uint8_t, kParameterBlockSize> ParameterBlock() const;
    // A channel's values as the host wrote them: kept as SetParameters keeps them, except that the
    // StoresOther fault keeps the last channel's threshold one lower.
    bool StoreWritten(int channel, uint8_t mapping, uint8_t threshold);

    // 0-based index of the channel whose samples are streamed.
    int CurrentChannelIndex() const;
    // False (and nothing changes) unless the index names one of the board's channels.
    bool SetCurrentChannelIndex(int index);

    bool InDebugMode() const;
    void SetDebugMode(bool on);
    // The answer to the last enter-debug request, 0 = accepted.
    uint8_t Status() const;
    void SetStatus(uint8_t status);

    // The faces tell the board the time of each sample they put on the wire, on their own clock. The
    // board's keys keep its own time, counted from the first of those samples, so that a key held
    // "from MS" is held MS into the stream however long the host took to start it. Until a face
    // says so, the board's time is the caller's.
    void NoteSampleTime(uint64_t timeMs);
    // A face has put a sample on the wire.
    bool Streamed() const;

    // The signal, with time supplied by the caller. Channels outside the board read as 0.
    int16_t SampleAt(int channel, uint64_t timeMs) const;
    // Bit i set while channel i is touched.
    uint16_t TouchMaskAt(uint64_t timeMs) const;
    // Spikes outside the valid band are on by default.
    void SetSpikes(bool on) { m_spikes = on; }
    bool Spikes() const { return m_spikes; }
    // The board's own touches, which come and go by themselves, are on by default.
    void SetOwnTouches(bool on) { m_ownTouches = on; }
    bool OwnTouches() const { return m_ownTouches; }

    // Keys are numbered like the channels (0..9): a finger on key i lifts channel i by its
    // finger rise, ramping up as on a real pad. Pressed now (at the last sample's time), or from
    // fromMs of the board's time on; held until released. A release ramps the level down again.
    // False (and nothing changes) for a key outside 0..9.
    bool PressKey(int key);
    bool PressKey(int key, uint64_t fromMs);
    // Held since before the board's time began: fully risen from the first sample on.
    bool HoldKeyFromBefore(int key);
    bool ReleaseKey(int key);
    // Crosstalk: while key is held, the neighbour's touch bit is set as well (false outside 0..9).
    bool SetCrosstalk(int key, int neighbour, bool on);

    SimFaults& Faults() { return m_faults; }
    const SimFaults& Faults() const { return m_faults; }
    // The samples both faces put on the wire, kept only once a caller begins the log.
    SimSentLog& SentLog() { return m_sentLog; }
    const SimSentLog& SentLog() const { return m_sentLog; }

private:
    SimKeyState KeyStateLocked(int channel, uint64_t timeMs) const;
    uint64_t BoardTimeLocked(uint64_t timeMs) const;

    const SimSignal m_signal;
    std::atomic<bool> m_spikes{true};
    std::atomic<bool> m_ownTouches{true};
    SimFaults m_faults;
    SimSentLog m_sentLog;

    mutable std::mutex m_lock;  // guards the members below
    int m_channelCount = 4;
    std::array<uint8_t, kParameterBlockSize> m_block{};
    int m_currentIndex = 0;
    bool m_debugMode = false;
    uint8_t m_status = 0;
    // The faces' time of the first and of the latest sample put on the wire.
    std::optional<uint64_t> m_firstSampleMs;
    uint64_t m_lastSampleMs = 0;
    // Per key, in the board's time: from when it is held (below 0: before it began), none while released.
    std::array<std::optional<int64_t>, kMaxChannels> m_heldFrom{};
    // Per key: its last release, and how long it had been held then (how far its level had risen).
    struct Release {
        uint64_t atMs = 0;
        uint64_t heldForMs = 0;
    };
    std::array<std::optional<Release>, kMaxChannels> m_released{};
    // Per key: the channels whose touch bits a press on it sets as well.
    std::array<uint16_t, kMaxChannels> m_crosstalk{};
};
