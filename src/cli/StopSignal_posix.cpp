/*
 * Routes three POSIX signals to one process-wide flag while a StopSignal lives, and restores the
 * earlier handling when it goes.
 */
#include "cli/StopSignal.h"

#include <csignal>

namespace {

std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler may only touch a lock-free flag");

extern "C" void RequestStop(int)
{
    stopRequested.store(true);
}

} // namespace

struct StopSignal::Previous {
    struct sigaction interrupt {};
    struct sigaction terminate {};
    struct sigaction hangUp {};
};

StopSignal::StopSignal() : m_previous(std::make_unique<Previous>())
{
    // The flag outlives each instance, so it is reset here, before a handler can set it.
    stopRequested.store(false);
    // The empty initializer leaves sa_flags zero, without SA_RESTART, so a blocking call such as
    // read can return with EINTR.
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &m_previous->interrupt);
    sigaction(SIGTERM, &action, &m_previous->terminate);
    sigaction(SIGHUP, &action, &m_previous->hangUp);
}

StopSignal::~StopSignal()
{
    sigaction(SIGINT, &m_previous->interrupt, nullptr);
    sigaction(SIGTERM, &m_previous->terminate, nullptr);
    sigaction(SIGHUP, &m_previous->hangUp, nullptr);
}

const std::atomic<bool>& StopSignal::Flag() const
{
    return stopRequested;
}
