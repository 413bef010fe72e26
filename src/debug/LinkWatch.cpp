#include "debug/LinkWatch.h"

LinkWatch::Verdict LinkWatch::Record(ReadResult poll, Clock::time_point now)
{
    if (poll == ReadResult::Data) {
        m_failures = 0;
        return Verdict::Alive;
    }
    if (poll == ReadResult::Gone)
        return Verdict::Lost;
    if (m_failures++ == 0) {
        m_firstFailureAt = now;
        return Verdict::FirstFailure;
    }
    // Both limits: a few time-outs in a row, and long enough that a hiccup of the bus is over.
    if (m_failures >= kLostAfterFailures && now - m_firstFailureAt >= kLostAfter)
        return Verdict::Lost;
    return Verdict::Failing;
}
