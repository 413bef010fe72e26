#pragma once
// Tells a serial session whose board says nothing from one whose board is only late. The window
// warns when the quiet time is over with no frame heard, and takes the warning back at the first
// frame. Frames are heard on the serial reader thread, the quiet time ends on the GUI thread.
#include <atomic>
#include <chrono>

class FirstFrameWatch {
public:
    // A board in debug mode answers the start frame with its table at once and streams from then on.
    static constexpr std::chrono::milliseconds kQuietTime{2000};

    // A session starts: nothing heard yet.
    void Start();
    // A valid frame arrived. True once: for the first frame after a warning.
    bool FrameHeard();
    // The quiet time is over. True when nothing was heard: the window warns now.
    bool QuietTimeOver();

private:
    enum State { kWaiting, kHeard, kWarned };
    std::atomic<int> m_state{kHeard};
};
