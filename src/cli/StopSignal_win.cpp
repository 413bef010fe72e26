#include "cli/StopSignal.h"

#include <windows.h>

namespace {

std::atomic<bool> stopRequested{false};

// Runs on a thread the console starts for the event; TRUE keeps the process alive to finish.
BOOL WINAPI RequestStop(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    stopRequested.store(true);
    return TRUE;
}

} // namespace

// The console keeps a list of handlers: removing ours restores the one before it, nothing to save.
struct StopSignal::Previous {};

StopSignal::StopSignal()
{
    stopRequested.store(false);
    SetConsoleCtrlHandler(RequestStop, TRUE);
}

StopSignal::~StopSignal()
{
    SetConsoleCtrlHandler(RequestStop, FALSE);
}

const std::atomic<bool>& StopSignal::Flag() const
{
    return stopRequested;
}
