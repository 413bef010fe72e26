#pragma once
// Hands the records of a loaded recording on at 1x, 4x or 16x, paced by their time stamps. A timer
// drives it: each Advance hands on what has fallen due by the time it is given, so tests need no
// waiting. Used from one thread.
#include "record/SampleHistory.h"

#include <cstdint>
#include <functional>
#include <vector>

enum class ReplaySpeed : unsigned { Normal = 1, Fast = 4, Fastest = 16 };

class ReplaySource {
public:
    using Deliver = std::function<void(const SampleRecord& record)>;

    // recording holds its records already and outlives the source.
    ReplaySource(const SampleHistory& recording, Deliver deliver);

    // Plays on from the current place; nowMs is any steady clock in milliseconds. Playing again
    // changes the speed without a jump.
    void Play(ReplaySpeed speed, uint64_t nowMs);
    void Pause(uint64_t nowMs);
    // Back to the first record, paused.
    void Rewind();
    // Goes on from the recording's time timeMs (kept within the recording): the next record handed
    // on is the first at or after it, playing or paused as before, at the same speed from there.
    void Seek(uint64_t timeMs, uint64_t nowMs);
    // Hands on every record due by nowMs, in order; returns how many.
    size_t Advance(uint64_t nowMs);

    bool Playing() const { return m_playing; }
    // Every record handed on; Playing() stays as it was.
    bool Finished() const { return m_next >= m_recording.EndIndex(); }
    // The sample number of the next record to hand on.
    uint64_t Position() const { return m_next; }
    // The recording's time that the replay has reached at nowMs.
    uint64_t ClockAt(uint64_t nowMs) const;
    // The times of the recording's first and last records.
    uint64_t StartMs() const { return m_startMs; }
    uint64_t EndMs() const { return m_endMs; }

private:

    const SampleHistory& m_recording;
    Deliver m_deliver;
    std::vector<SampleRecord> m_due;
    uint64_t m_next = 0;
    uint64_t m_startMs = 0;
    uint64_t m_endMs = 0;
    bool m_playing = false;
    ReplaySpeed m_speed = ReplaySpeed::Normal;
    uint64_t m_clockAtAnchor = 0;  // recording time at the last Play or Pause
    uint64_t m_wallAtAnchor = 0;
};
