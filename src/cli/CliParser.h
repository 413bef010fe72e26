#pragma once
// The command line: subcommands, their options and their help, and the usage checks that CLI11
// cannot express (one link, one table source, options that belong to a link).
#include "cli/CliOptions.h"
#include "cli/Reporter.h"

enum class ParseResult { Run, Done };

// Run: options are complete. Done: help was printed (code Ok) or a usage error was reported.
ParseResult ParseCommandLine(int argc, char** argv, CliOptions& options, Reporter& reporter, ExitCode& code);
