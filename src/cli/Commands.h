#pragma once
// One function per subcommand; each returns the exit code of the run and reports its own failure.
#include "cli/CliOptions.h"
#include "cli/Reporter.h"

ExitCode RunPorts(const CliOptions& options, Reporter& reporter);
ExitCode RunRead(const CliOptions& options, Reporter& reporter);
ExitCode RunApply(const CliOptions& options, Reporter& reporter);
ExitCode RunStream(const CliOptions& options, Reporter& reporter);
ExitCode RunStats(const CliOptions& options, Reporter& reporter);
ExitCode RunScan(const CliOptions& options, Reporter& reporter);
ExitCode RunSummary(const CliOptions& options, Reporter& reporter);
ExitCode RunExport(const CliOptions& options, Reporter& reporter);
