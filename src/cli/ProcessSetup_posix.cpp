#include "cli/ProcessSetup.h"

#include <csignal>

std::vector<std::string> PrepareProcess(int argc, char** argv)
{
    // A closed pipe must fail the write, not kill the process in the middle of a board session.
    std::signal(SIGPIPE, SIG_IGN);
    return {argv, argv + argc};
}
