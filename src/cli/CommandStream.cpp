// stream: one channel's raw samples as CSV until a count, a duration or a signal.
#include "cli/Commands.h"
#include "cli/CsvOutput.h"
#include "cli/LinkStream.h"

ExitCode RunStream(const CliOptions& options, Reporter& reporter)
{
    // The output is made first, so a path that cannot be written never reaches the board.
    CsvOutput csv(reporter);
    if (!csv.Open(options.csvPath))
        return ExitCode::File;
    const ExitCode streamed = StreamFromLink(options, reporter, csv);
    // A stream cut short by the board leaves no file behind: the samples would look complete.
    if (streamed != ExitCode::Ok)
        return streamed;
    return csv.Commit() ? ExitCode::Ok : ExitCode::File;
}
