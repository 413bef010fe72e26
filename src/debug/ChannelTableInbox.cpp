/*
 * Keeps the latest settings per channel and the latest count under one lock, until Take copies and
 * clears them in one step.
 */
#include "debug/ChannelTableInbox.h"

bool ChannelTableInbox::PostSettings(uint16_t channelIndex, uint16_t mapping, uint16_t threshold)
{
    if (channelIndex >= kChannelTableSize)
        return false;
    std::lock_guard<std::mutex> hold(m_lock);
    m_pending.settingsSet[channelIndex] = true;
    m_pending.mapping[channelIndex] = mapping;
    m_pending.threshold[channelIndex] = threshold;
    return MarkWaiting();
}

bool ChannelTableInbox::PostCount(int8_t count)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_pending.countSet = true;
    m_pending.count = count;
    return MarkWaiting();
}

ChannelTableInbox::Pending ChannelTableInbox::Take()
{
    std::lock_guard<std::mutex> hold(m_lock);
    Pending taken = m_pending;
    m_pending = Pending{};
    m_waiting = false;
    return taken;
}

// Call with m_lock held. Two posts before a Take return true, then false, so the GUI thread is
// asked once.
bool ChannelTableInbox::MarkWaiting()
{
    const bool wasWaiting = m_waiting;
    m_waiting = true;
    return !wasWaiting;
}
