#include "debug/FirstFrameWatch.h"

void FirstFrameWatch::Start()
{
    m_state = kWaiting;
}

bool FirstFrameWatch::FrameHeard()
{
    // Every sample passes here: the usual case is one load.
    if (m_state.load(std::memory_order_relaxed) == kHeard)
        return false;
    return m_state.exchange(kHeard) == kWarned;
}

bool FirstFrameWatch::QuietTimeOver()
{
    int expected = kWaiting;
    return m_state.compare_exchange_strong(expected, kWarned);
}
