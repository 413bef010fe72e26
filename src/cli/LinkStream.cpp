#include "cli/LinkStream.h"

#include "cli/Connection.h"
#include "cli/StopSignal.h"

ExitCode StreamFromLink(const CliOptions& options, Reporter& reporter, SampleSink& sink)
{
    const std::unique_ptr<Connection> connection = Connection::Open(options.link, reporter);
    if (!connection)
        return ExitCode::Device;
    StopSignal stopSignal;
    StreamRequest request;
    request.channel = options.channel;
    request.maxSamples = options.samples;
    request.maxSeconds = options.seconds;
    request.stop = &stopSignal.Flag();
    request.reconnect = options.reconnect;
    return connection->Target().Stream(request, sink);
}
