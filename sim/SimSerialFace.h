#pragma once
// The simulated board on a serial line: recognises the host's frames in whatever pieces they
// arrive and produces the frames the board sends (channel count, channel settings, samples).
// One thread drives it; it keeps no clock of its own: the caller says what time it is.
#include "sim/SimBoard.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class SimSerialFace {
public:
    struct Options {
        int samplesPerSecond = 200;
    };
    // Sample frames produced per Pump while flooding.
    static constexpr int kFloodBatch = 64;
    // A pump that comes late sends at most this many overdue samples; the rest are lost, as a
    // UART that nobody drained would lose them.
    static constexpr int kMaxBacklog = 200;

    explicit SimSerialFace(std::shared_ptr<SimBoard> board);
    SimSerialFace(std::shared_ptr<SimBoard> board, Options options);

    // Bytes from the host, in any pieces; unknown and malformed frames are skipped.
    void HostBytes(const uint8_t* data, size_t size);
    // The writes that are due by nowMs, in order: one write normally, two per frame while frames
    // are cut (the writer pauses between them).
    std::vector<std::vector<uint8_t>> Pump(uint64_t nowMs);
    // When the next Pump has something to send (0: at once); UINT64_MAX while idle.
    uint64_t NextDueMs() const;
    bool Streaming() const { return m_streaming; }

private:
    struct StagedParameter {
        bool present = false;
        uint8_t mapping = 0;
        uint8_t threshold = 0;
    };

    void HandleHostFrame(const uint8_t* frame);
    // Adds the sample's frame, and the sample to sent while the board's log keeps them.
    void AddSampleFrame(std::vector<std::vector<uint8_t>>& frames, std::vector<SimSentSample>& sent,
                        uint64_t timeUs);
    std::vector<std::vector<uint8_t>> HeaderFrames() const;
    std::vector<std::vector<uint8_t>> Cut(const std::vector<std::vector<uint8_t>>& frames);

    std::shared_ptr<SimBoard> m_board;
    uint64_t m_periodUs;
    std::vector<uint8_t> m_input;  // host bytes not yet taken as a frame (less than one frame)
    std::array<StagedParameter, SimBoard::kMaxChannels> m_staged{};
    bool m_startPending = false;
    bool m_streaming = false;
    uint64_t m_nextSampleUs = 0;
    unsigned m_cutCount = 0;      // varies where frames are cut
    unsigned m_garbageCount = 0;  // varies the stray bytes
};
