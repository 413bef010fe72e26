#pragma once
// Watches the sample polls of a HID session: the one place that decides when failed polls mean
// the link is lost. A bridge the system reports gone is lost at once, as a serial hang-up is; a
// board that stopped answering fails every poll by time-out; the operator hears of the first
// failure of a run, and a run that lasts a few hundred milliseconds means the link is lost too.
#include "device/ReadResult.h"

#include <chrono>

class LinkWatch {
public:
    using Clock = std::chrono::steady_clock;
    // A failing poll takes anything from nothing (bridge gone) to one 100 ms report time-out.
    static constexpr std::chrono::milliseconds kLostAfter{300};
    static constexpr int kLostAfterFailures = 3;

    enum class Verdict {
        Alive,        // the poll answered
        FirstFailure, // the first failure of a run: worth one message
        Failing,      // the run goes on; nothing new to say
        Lost,         // the run has lasted long enough: the link is gone
    };

    Verdict Record(ReadResult poll, Clock::time_point now);

private:
    int m_failures = 0;
    Clock::time_point m_firstFailureAt{};
};
