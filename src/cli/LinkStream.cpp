/*
 * Turns the command's options into a stream request and runs it on a board, opened here or by the
 * caller. The connection lives until the stream has returned.
 */
#include "cli/LinkStream.h"

#include "cli/Connection.h"
#include "cli/StopSignal.h"

ExitCode StreamFromLink(const CliOptions& options, Reporter& reporter, SampleSink& sink)
{
    const std::unique_ptr<Connection> connection = Connection::Open(options.link, reporter);
    if (!connection)
        return ExitCode::Device;
    return StreamFromBoard(connection->Target(), options, sink);
}

ExitCode StreamFromBoard(Board& board, const CliOptions& options, SampleSink& sink, int channel)
{
    // The request holds a pointer to this object's flag, so it must stay alive until Stream
    // returns.
    StopSignal stopSignal;
    StreamRequest request;
    request.channel = channel != 0 ? channel : options.channel;
    request.maxSamples = options.samples;
    request.maxSeconds = options.seconds;
    request.stop = &stopSignal.Flag();
    request.reconnect = options.reconnect;
    return board.Stream(request, sink);
}
