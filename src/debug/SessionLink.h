#pragma once
// What a running session asks of its link, whichever it is: the link is chosen once and then used
// through this. Samples go onto the sample feed the link was made with; a lost link is told to the
// receiver given at its making, on the link's worker thread.
#include <cstdint>

class SessionLink {
public:
    virtual ~SessionLink() = default;
    // The board streams samples of its current channel onto the feed until Stop. The board must be
    // in its debug session already where the link needs one (the HID controller's debug mode).
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    // Switches the streamed channel (1-based); false when the board could not be told, and the
    // stream then stays stopped on the HID link.
    virtual bool SelectChannel(int32_t channel) = 0;
};
