#pragma once
// Which keys are touched now and how often each was touched since the session started, from the
// touch mask every sample carries for all channels, whichever channel it streams. Fed on the
// publishing thread, read by the window.
#include "debug/SampleFeed.h"
#include "debug/SessionObservers.h"
#include "debug/TouchController.h"

#include <array>
#include <cstdint>
#include <mutex>

struct KeyStates {
    uint16_t touchMask = 0;  // bit i set: channel i + 1 touched, as the latest sample said
    std::array<uint32_t, kChannelRows> touches{};  // presses begun since the session started

    bool operator==(const KeyStates& other) const
    {
        return touchMask == other.touchMask && touches == other.touches;
    }
    bool operator!=(const KeyStates& other) const { return !(*this == other); }
};

class KeyTouches : public SampleConsumer, public SessionObserver {
public:
    // A touch is counted when a channel's bit is set after a sample without it (or as the first).
    void OnSample(const SampleRecord& record) override;
    // A session starting begins the counts afresh.
    void SessionRunning(bool running) override;
    KeyStates States() const;

private:
    mutable std::mutex m_lock;
    KeyStates m_states;
};
