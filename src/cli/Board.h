#pragma once
// What the commands ask of a board, whichever link it sits on.
#include "cli/Reporter.h"
#include "debug/BoardTable.h"
#include "debug/SampleRecord.h"

#include <atomic>
#include <cstdint>

class SampleSink {
public:
    virtual ~SampleSink() = default;
    // False when the output failed (already reported): the stream ends.
    virtual bool Put(const SampleRecord& record) = 0;
    // Samples the link had to drop because Put kept it waiting; told once at the end of a stream.
    virtual void Dropped(uint64_t count) = 0;
    // The channel to stream from the next sample on, asked after each Put; 0 keeps the streamed one.
    // A scan moves the stream over the channels this way.
    virtual int WantedChannel() const { return 0; }
    // True once the sink has all it needs: the stream ends as at its count.
    virtual bool Complete() const { return false; }
};

struct StreamRequest {
    int channel = 0;          // 1-based; 0 keeps the board's channel
    uint64_t maxSamples = 0;  // 0: no count limit
    double maxSeconds = 0;    // 0: no time limit
    const std::atomic<bool>* stop = nullptr;  // set by a signal
    // A lost link is waited for (the same device coming back) instead of ending the stream.
    bool reconnect = false;
};

// How long a board may stay silent before the command gives up on it.
constexpr int kBoardReplyLimitMs = 3000;

class Board {
public:
    virtual ~Board() = default;
    // Each returns ExitCode::Ok or the code of the failure it has reported, and always leaves the
    // board out of its debug session when it had entered one.
    virtual ExitCode ReadTable(BoardTable& table) = 0;
    virtual ExitCode ApplyTable(const BoardTable& table) = 0;
    virtual ExitCode Stream(const StreamRequest& request, SampleSink& sink) = 0;
};
