#pragma once
// The time stamp of a session's samples: milliseconds since the session started, read by the
// thread that delivers them while the GUI thread may restart it for the next session.
#include <atomic>
#include <chrono>
#include <cstdint>

class SampleClock {
public:
    using Clock = std::chrono::steady_clock;

    SampleClock() { Restart(); }
    void Restart() { m_start = Clock::now().time_since_epoch().count(); }
    uint64_t ElapsedMs() const { return ElapsedMsAt(Clock::now()); }
    uint64_t ElapsedMsAt(Clock::time_point at) const
    {
        const auto elapsed = at - Clock::time_point(Clock::duration(m_start.load()));
        return elapsed.count() < 0 ? 0 : std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    }

private:
    std::atomic<Clock::rep> m_start{0};
};
