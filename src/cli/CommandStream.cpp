// stream: one channel's raw samples as CSV until a count, a duration or a signal.
#include "cli/Commands.h"
#include "cli/Connection.h"
#include "cli/CsvOutput.h"
#include "cli/StopSignal.h"

ExitCode RunStream(const CliOptions& options, Reporter& reporter)
{
    // The output is made first, so a path that cannot be written never reaches the board.
    CsvOutput csv(reporter);
    if (!csv.Open(options.csvPath))
        return ExitCode::File;
    const std::unique_ptr<Connection> connection = Connection::Open(options.link, reporter);
    if (!connection)
        return ExitCode::Device;
    StopSignal stopSignal;
    StreamRequest request;
    request.channel = options.channel;
    request.maxSamples = options.samples;
    request.maxSeconds = options.seconds;
    request.stop = &stopSignal.Flag();
    const ExitCode streamed = connection->Target().Stream(request, csv);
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
