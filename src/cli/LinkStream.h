#pragma once
// One channel of the board the options name, streamed into a sink until the options' count, their
// time or SIGINT/SIGTERM: the common path of the commands that take samples.
#include "cli/Board.h"
#include "cli/CliOptions.h"

// ExitCode::Ok when the stream ended as asked; otherwise the failure, already reported.
ExitCode StreamFromLink(const CliOptions& options, Reporter& reporter, SampleSink& sink);
// The same on a board already opened; channel, where not 0, is streamed instead of the options' one.
ExitCode StreamFromBoard(Board& board, const CliOptions& options, SampleSink& sink, int channel = 0);

// The failure of a stream that ended (by its time, count or a signal) without a sample.
inline constexpr const char* kNoSamplesText = "no samples received";
