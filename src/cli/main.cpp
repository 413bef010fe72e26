// touchtuner-cli: the tuning operations of the window for build and test scripts.
#include "cli/CliParser.h"
#include "cli/Commands.h"

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

struct CommandEntry {
    const char* name;
    ExitCode (*run)(const CliOptions&, Reporter&);
};

constexpr CommandEntry kCommands[] = {
    {"ports", RunPorts}, {"read", RunRead}, {"apply", RunApply}, {"stream", RunStream}, {"stats", RunStats}, {"export", RunExport},
};

} // namespace

int main(int argc, char** argv)
{
    // A closed pipe must fail the write, not kill the process in the middle of a board session.
    std::signal(SIGPIPE, SIG_IGN);
    Reporter reporter(stderr);
    CliOptions options;
    ExitCode code = ExitCode::Ok;
    if (ParseCommandLine(argc, argv, options, reporter, code) == ParseResult::Done)
        return static_cast<int>(code);
    for (const CommandEntry& command : kCommands) {
        if (options.command == command.name)
            return static_cast<int>(command.run(options, reporter));
    }
    return static_cast<int>(reporter.Fail(ExitCode::Usage, "unknown command " + options.command));
}
