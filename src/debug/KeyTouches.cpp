/*
 * Compares successive touch masks to count presses, with one lock keeping mask and counts in step.
 */
#include "debug/KeyTouches.h"

void KeyTouches::OnSample(const SampleRecord& record)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Going from 0b001 to 0b011 leaves 0b010, so a held key counts once.
    const uint16_t pressed = record.touchMask & ~m_states.touchMask;
    for (int i = 0; i < kChannelRows; ++i) {
        if ((pressed >> i) & 1)
            ++m_states.touches[i];
    }
    m_states.touchMask = record.touchMask;
}

void KeyTouches::SessionRunning(bool running)
{
    // The counts stay readable after a stop, until the next start.
    if (!running)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    m_states = KeyStates{};
}

KeyStates KeyTouches::States() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_states;
}
