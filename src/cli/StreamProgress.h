#pragma once
// When a stream has what it was asked for: a sample count, a duration, a stop signal or all its sink
// needs.
#include "cli/Board.h"

#include <chrono>

class StreamProgress {
public:
    using Clock = std::chrono::steady_clock;

    StreamProgress(const StreamRequest& request, const SampleSink& sink);

    uint64_t ElapsedMs() const;
    // Milliseconds from the start to a moment after it.
    uint64_t ElapsedMsAt(Clock::time_point moment) const;
    void Counted() { ++m_samples; }
    bool Done() const;
    // Milliseconds since the last sample (or the start), for the silence limit.
    uint64_t SilentMs() const;
    void Heard() { m_lastHeard = Clock::now(); }

private:
    const StreamRequest& m_request;
    const SampleSink& m_sink;
    const Clock::time_point m_start;
    Clock::time_point m_lastHeard;
    uint64_t m_samples = 0;
};
