/*
 * The replay clock is computed from an anchor, a recording time paired with a wall time, plus the
 * wall time since then multiplied by the speed. Play, Pause and Seek move the anchor, and Advance
 * turns the clock into a sample number and delivers the records before it. m_due is the buffer
 * shared by the reads.
 */
#include "record/ReplaySource.h"

#include <algorithm>
#include <utility>

namespace {

// Records handed on per read of the recording, so a long catch-up copies in bounded steps.
constexpr size_t kDueBatch = 4096;

} // namespace

ReplaySource::ReplaySource(const SampleHistory& recording, Deliver deliver)
    : m_recording(recording), m_deliver(std::move(deliver))
{
    if (m_recording.EndIndex() > m_recording.FirstIndex()) {
        m_recording.Read(m_recording.EndIndex() - 1, 1, m_due);
        m_endMs = m_due.front().timeMs;
    }
    Rewind();
    m_startMs = m_clockAtAnchor;
}

void ReplaySource::Rewind()
{
    m_next = m_recording.FirstIndex();
    m_playing = false;
    m_recording.Read(m_next, 1, m_due);
    m_clockAtAnchor = m_due.empty() ? 0 : m_due.front().timeMs;
}

void ReplaySource::Seek(uint64_t timeMs, uint64_t nowMs)
{
    m_clockAtAnchor = std::clamp(timeMs, m_startMs, std::max(m_startMs, m_endMs));
    m_wallAtAnchor = nowMs;
    m_next = m_recording.IndexAtTime(m_clockAtAnchor);
}

uint64_t ReplaySource::ClockAt(uint64_t nowMs) const
{
    if (!m_playing || nowMs < m_wallAtAnchor)
        return m_clockAtAnchor;
    // At 4x, 250 ms after an anchor at 5000, the clock reads 5000 + 250 * 4 = 6000.
    return m_clockAtAnchor + (nowMs - m_wallAtAnchor) * static_cast<unsigned>(m_speed);
}

void ReplaySource::Play(ReplaySpeed speed, uint64_t nowMs)
{
    // Taken before m_speed changes, or the time already played would be counted at the new speed.
    m_clockAtAnchor = ClockAt(nowMs);
    m_wallAtAnchor = nowMs;
    m_speed = speed;
    m_playing = true;
}

void ReplaySource::Pause(uint64_t nowMs)
{
    m_clockAtAnchor = ClockAt(nowMs);
    m_wallAtAnchor = nowMs;
    m_playing = false;
}

size_t ReplaySource::Advance(uint64_t nowMs)
{
    if (!m_playing)
        return 0;
    const uint64_t clock = ClockAt(nowMs);
    // The + 1 includes records stamped exactly at the clock.
    const uint64_t end = m_recording.IndexAtTime(clock + 1);
    size_t handedOn = 0;
    while (m_next < end) {
        m_next = m_recording.Read(m_next, std::min<uint64_t>(end - m_next, kDueBatch), m_due);
        // An empty read would leave m_next unchanged and the loop endless.
        if (m_due.empty())
            break;
        m_next += m_due.size();
        for (const SampleRecord& record : m_due)
            m_deliver(record);
        handedOn += m_due.size();
    }
    return handedOn;
}
