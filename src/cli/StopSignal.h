#pragma once
// Ctrl-C (SIGINT and SIGTERM on POSIX systems) ends a stream cleanly: while an instance lives it
// only sets its flag, and the stream loop sees the flag, leaves the board's session and finishes.
#include <atomic>
#include <memory>

class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    const std::atomic<bool>& Flag() const;

private:
    // What was in place before, put back at the end; each OS file defines what that is.
    struct Previous;
    std::unique_ptr<Previous> m_previous;
};
