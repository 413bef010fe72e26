#pragma once
// SIGINT, SIGTERM and SIGHUP (a closed terminal) end a stream cleanly: while an instance lives they only set its flag, and the
// stream loop sees the flag, leaves the board's session and finishes its output.
#include <atomic>
#include <csignal>

class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    const std::atomic<bool>& Flag() const;

private:
    struct sigaction m_previousInt {};
    struct sigaction m_previousTerm {};
    struct sigaction m_previousHup {};
};
