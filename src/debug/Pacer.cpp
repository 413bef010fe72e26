/*
 * Hands out one process-wide pacer that blocks the calling thread for each requested pause.
 */
#include "debug/Pacer.h"

#include <thread>

namespace {

class ThreadSleepPacer : public Pacer {
public:
    void Pause(std::chrono::milliseconds time) override { std::this_thread::sleep_for(time); }
};

} // namespace

Pacer& SleepingPacer()
{
    static ThreadSleepPacer pacer;
    return pacer;
}
