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
    return csv.Commit() ? ExitCode::Ok : ExitCode::File;
}
