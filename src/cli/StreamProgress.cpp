/*
 * Measures a stream against its limits on the steady clock, which changes of the system time do
 * not move.
 */
#include "cli/StreamProgress.h"

namespace {

uint64_t MsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

} // namespace

StreamProgress::StreamProgress(const StreamRequest& request, const SampleSink& sink)
    : m_request(request), m_sink(sink), m_start(Clock::now()), m_lastHeard(m_start)
{
}

uint64_t StreamProgress::ElapsedMs() const
{
    return MsBetween(m_start, Clock::now());
}

uint64_t StreamProgress::ElapsedMsAt(Clock::time_point moment) const
{
    // A moment before the start gives 0; the negative difference would turn into a huge unsigned
    // number.
    return moment > m_start ? MsBetween(m_start, moment) : 0;
}

uint64_t StreamProgress::SilentMs() const
{
    return MsBetween(m_lastHeard, Clock::now());
}

bool StreamProgress::Done() const
{
    if ((m_request.stop && m_request.stop->load()) || m_sink.Complete())
        return true;
    if (m_request.maxSamples > 0 && m_samples >= m_request.maxSamples)
        return true;
    // A limit of 0 means none; 2 seconds are reached at 2000 ms.
    return m_request.maxSeconds > 0 && ElapsedMs() >= m_request.maxSeconds * 1000.0;
}
