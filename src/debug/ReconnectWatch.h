#pragma once
// Waiting for a lost link's device to come back: which device a session runs on, whether a lost
// link is waited for at all, and when the device present is worth another start. The devices come
// from a lister given with each wait and the time from the caller, so the decisions need no machine.
#include "device/DeviceIdentity.h"

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class ReconnectWatch {
public:
    using Clock = std::chrono::steady_clock;
    // The devices of the lost link's kind present now (ports or bridges).
    using Lister = std::function<std::vector<DeviceIdentity>()>;

    // A device that is listed but not yet usable (a port whose adapter is still settling, a bridge
    // whose board is still starting) is tried again after this; each try blocks the caller briefly.
    static constexpr std::chrono::milliseconds kRetryPause{1000};

    void SetEnabled(bool on) { m_enabled = on; }
    bool Enabled() const { return m_enabled; }

    // The device the running session uses: the one waited for if its link is lost.
    void Remember(DeviceIdentity device) { m_device = std::move(device); }

    // The link is lost: true when the wait begins (waiting is on and a device is remembered).
    bool Begin(Lister present);
    bool Waiting() const { return m_waiting; }
    // The session started again, or the operator gave up the wait.
    void End();

    // The device as present now, when it is back and no failed try is recent: the session is to be
    // started on it. Nothing while it is away.
    std::optional<DeviceIdentity> DueTry(Clock::time_point now);
    // The start on it failed; the wait goes on.
    void TryFailed(Clock::time_point now)
    {
        m_nextTry = now + kRetryPause;
        ++m_failedTries;
    }
    // Starts that failed since the wait began.
    int FailedTries() const { return m_failedTries; }

private:
    bool m_enabled = true;
    bool m_waiting = false;
    std::optional<DeviceIdentity> m_device;
    Lister m_present;
    Clock::time_point m_nextTry{};
    int m_failedTries = 0;
};
