/*
 * Begin arms a wait, DueTry polls the lister for the remembered device, and TryFailed pushes the
 * next poll back.
 */
#include "debug/ReconnectWatch.h"

bool ReconnectWatch::Begin(Lister present)
{
    if (!m_enabled || !m_device || !present)
        return false;
    m_present = std::move(present);
    // Drops any retry pause left over from an earlier wait.
    m_nextTry = Clock::time_point{};
    m_failedTries = 0;
    m_waiting = true;
    return true;
}

void ReconnectWatch::End()
{
    m_waiting = false;
    m_present = nullptr;
}

std::optional<DeviceIdentity> ReconnectWatch::DueTry(Clock::time_point now)
{
    if (!m_waiting || now < m_nextTry)
        return std::nullopt;
    for (const DeviceIdentity& device : m_present()) {
        if (SameDevice(*m_device, device))
            return device;
    }
    return std::nullopt;
}
