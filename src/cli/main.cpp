// touchtuner-cli: the tuning operations of the window for build and test scripts.
#include "cli/CliParser.h"
#include "cli/Commands.h"
#include "cli/ProcessSetup.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Pairs a command word with the function that runs it and gives the exit code.
struct CommandEntry {
    const char* name;
    ExitCode (*run)(const CliOptions&, Reporter&);
};

// A command runs only if it is listed here; a word that gets past the parser without an entry ends
// in the usage failure at the end of main.
constexpr CommandEntry kCommands[] = {
    {"ports", RunPorts}, {"read", RunRead}, {"apply", RunApply}, {"stream", RunStream}, {"stats", RunStats}, {"scan", RunScan}, {"export", RunExport}, {"summary", RunSummary},
};

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments = PrepareProcess(argc, argv);
    std::vector<char*> argumentPointers;
    // The pointers lead into the strings of arguments, so that vector must stay unchanged while
    // they are in use.
    for (std::string& argument : arguments)
        argumentPointers.push_back(argument.data());
    Reporter reporter(stderr);
    CliOptions options;
    ExitCode code = ExitCode::Ok;
    // Done means that no command is to run, and code holds the exit status.
    if (ParseCommandLine(static_cast<int>(argumentPointers.size()), argumentPointers.data(), options, reporter,
                         code) == ParseResult::Done)
        return static_cast<int>(code);
    for (const CommandEntry& command : kCommands) {
        if (options.command == command.name)
            return static_cast<int>(command.run(options, reporter));
    }
    return static_cast<int>(reporter.Fail(ExitCode::Usage, "unknown command " + options.command));
}
