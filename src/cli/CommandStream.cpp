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
    // Whatever ended it (time, count, signal), a stream without a sample is no log.
    if (csv.Rows() == 0)
        return reporter.Fail(ExitCode::Device, "no samples received");
    if (!csv.Commit())
        return ExitCode::File;
    // The samples written are kept; the code tells a script that the log has gaps.
    if (csv.DroppedSamples() > 0) {
        return reporter.Fail(ExitCode::SamplesDropped, std::to_string(csv.DroppedSamples()) +
                                                           " samples dropped: the output was too slow");
    }
    return ExitCode::Ok;
}
