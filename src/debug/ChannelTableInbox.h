#pragma once
// Channel-table values from the serial reader thread, waiting for the GUI thread to take them over.
// Frames that arrive before the GUI thread gets round to them merge, so a chatty or hostile line
// can never queue unbounded work for the window.
#include "debug/TouchController.h"

#include <array>
#include <cstdint>
#include <mutex>

class ChannelTableInbox {
public:
    struct Pending {
        std::array<bool, kChannelTableSize> settingsSet{};
        ChannelValues mapping{};
        ChannelValues threshold{};
        bool countSet = false;
        int8_t count = 0;
    };

    // Each returns true when the GUI thread must be asked to take the values (none were waiting).
    // A settings index outside the table is dropped.
    bool PostSettings(uint16_t channelIndex, uint16_t mapping, uint16_t threshold);
    bool PostCount(int8_t count);
    // Hands over what is waiting and empties the inbox.
    Pending Take();

private:
    bool MarkWaiting();

    std::mutex m_lock;
    Pending m_pending;
    bool m_waiting = false;
};
