#pragma once
// Ctrl-C, SIGTERM and SIGHUP (a closed terminal) end a stream cleanly: while an instance lives
// they only set its flag, and the stream loop sees the flag, leaves the board's session and
// finishes its output.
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
