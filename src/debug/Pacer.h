#pragma once
// The pauses a link keeps between its steps so that the board can act on each: after entering
// debug mode, between parameter frames, around a channel switch, between polls. Behind an interface
// so that a test can see which pauses were asked for, and in what order, without measuring time.
#include <chrono>

class Pacer {
public:
    virtual ~Pacer() = default;
    virtual void Pause(std::chrono::milliseconds time) = 0;
};

// Sleeps the calling thread for the pause: the pacer of every real session.
Pacer& SleepingPacer();
