/*
 * Parses a pull's timetable and plays it once on a thread, which waits for the board's first
 * sample, then sets and later clears the Unplugged fault. The destructor's flag cuts short
 * whichever wait the thread is in, then joins it.
 */
#include "sim/SimPullSchedule.h"

#include <cstdlib>

namespace {

bool ReadMs(const std::string& text, long long& ms)
{
    // Nine digits at most keep the value below a billion, so strtoll cannot overflow.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    ms = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}

} // namespace

bool ParseSimPull(const std::string& text, SimPull& pull)
{
    const size_t comma = text.find(',');
    long long at = 0;
    long long length = 0;
    if (comma == std::string::npos || !ReadMs(text.substr(0, comma), at) || !ReadMs(text.substr(comma + 1), length) ||
        length == 0)
        return false;
    pull.at = std::chrono::milliseconds(at);
    pull.length = std::chrono::milliseconds(length);
    return true;
}

SimPullSchedule::SimPullSchedule(std::shared_ptr<SimBoard> board, SimPull pull) : m_board(std::move(board))
{
    m_thread = std::thread(&SimPullSchedule::Run, this, pull);
}

SimPullSchedule::~SimPullSchedule()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_ending = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool SimPullSchedule::Sleep(std::chrono::steady_clock::time_point until)
{
    std::unique_lock<std::mutex> lock(m_lock);
    // wait_until returns the flag's value, so a flag set before the wait ends it at once.
    return !m_wake.wait_until(lock, until, [this] { return m_ending; });
}

void SimPullSchedule::Run(SimPull pull)
{
    // The board tells no one of its first sample; looking every few milliseconds is close enough.
    constexpr auto kLook = std::chrono::milliseconds(5);
    while (!m_board->Streamed()) {
        if (!Sleep(std::chrono::steady_clock::now() + kLook))
            return;
    }
    const auto start = std::chrono::steady_clock::now();
    if (!Sleep(start + pull.at))
        return;
    m_board->Faults().Set(SimFault::Unplugged, true);
    // The result is ignored because the board must be plugged back even when the schedule ends
    // early.
    Sleep(start + pull.at + pull.length);
    m_board->Faults().Set(SimFault::Unplugged, false);
}
