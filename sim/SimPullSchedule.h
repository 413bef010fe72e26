#pragma once
// A pulled cable on a timetable: the simulated board is unplugged a while after its first sample
// (so the host's start-up, slow or quick, is not part of the timetable) and plugged back a while later, by a thread of its own, so that a program using the board sees the link go
// and return. Written on the command line as "AT_MS,FOR_MS".
#include "sim/SimBoard.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct SimPull {
    std::chrono::milliseconds at{0};      // from the board's first sample
    std::chrono::milliseconds length{0};  // how long the board stays away
};

// False unless the text is two whole numbers of milliseconds, "AT,FOR", FOR above 0.
bool ParseSimPull(const std::string& text, SimPull& pull);

class SimPullSchedule {
public:
    SimPullSchedule(std::shared_ptr<SimBoard> board, SimPull pull);
    // Ends the schedule early; a board still away is plugged back.
    ~SimPullSchedule();
    SimPullSchedule(const SimPullSchedule&) = delete;
    SimPullSchedule& operator=(const SimPullSchedule&) = delete;

private:
    void Run(SimPull pull);
    // False when the schedule was ended first.
    bool Sleep(std::chrono::steady_clock::time_point until);

    std::shared_ptr<SimBoard> m_board;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_ending = false;
    std::thread m_thread;
};
