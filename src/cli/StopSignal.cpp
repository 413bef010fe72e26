/*
 * Catches the stop signals by swapping in a handler while a StopSignal lives; the handler sets one
 * process-wide flag, which Flag hands to the polling loop.
 */
#include "cli/StopSignal.h"

namespace {

std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler may only touch a lock-free flag");

extern "C" void RequestStop(int)
{
    stopRequested.store(true);
}

} // namespace

StopSignal::StopSignal()
{
    // Cleared before the handlers go in, so a stop left from an earlier instance does not end this
    // one.
    stopRequested.store(false);
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &m_previousInt);
    sigaction(SIGTERM, &action, &m_previousTerm);
    sigaction(SIGHUP, &action, &m_previousHup);
}

StopSignal::~StopSignal()
{
    sigaction(SIGINT, &m_previousInt, nullptr);
    sigaction(SIGTERM, &m_previousTerm, nullptr);
    sigaction(SIGHUP, &m_previousHup, nullptr);
}

const std::atomic<bool>& StopSignal::Flag() const
{
    return stopRequested;
}
