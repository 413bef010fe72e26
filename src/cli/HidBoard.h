#pragma once
// A board behind the HID bridge, through the window's HID session link and its controller commands.
#include "cli/Board.h"
#include "debug/HidSessionLink.h"
#include "device/DeviceIdentity.h"

#include <memory>
#include <string>

class StreamProgress;

class HidBoard : public Board, private SampleConsumer {
public:
    // bridge: serial number or path of the bridge to bind; empty takes the first found.
    HidBoard(std::shared_ptr<HidBackend> backend, const std::string& bridge, Reporter& reporter);

    ExitCode ReadTable(BoardTable& table) override;
    ExitCode ApplyTable(const BoardTable& table) override;
    ExitCode Stream(const StreamRequest& request, SampleSink& sink) override;

private:
    // The stream polls on its own thread; the link publishes each sample here first.
    void OnSample(const SampleRecord& record) override { m_polled = record; }

    // Finds the bridge and puts the controller into debug mode.
    ExitCode Enter();
    // Out of debug mode, whatever happened before; a failure to leave turns a success into a device error.
    ExitCode Leave(ExitCode result);
    // The channel count alone, with a warning when the board claims more channels than the table holds.
    ExitCode ReadChannels(BoardTable& table);
    // The whole table, read as the window reads it.
    ExitCode ReadInSession(BoardTable& table);
    // Writes the board's whole block, read first, with the table's channels over it; refuses a table
    // with more channels than the board reports before anything is written.
    ExitCode ApplyInSession(const BoardTable& table);
    ExitCode StreamInSession(const StreamRequest& request, SampleSink& sink);
    // The poll loop of a stream, until progress is done or the link is lost for good.
    ExitCode PollSamples(const StreamRequest& request, StreamProgress& progress, const DeviceIdentity& bridge,
                         SampleSink& sink);
    // The bridge was lost mid-stream: waits for the same bridge to return and enters debug mode on
    // it again (quietly: a try that fails is no failure of the run). False when progress was done
    // first; the board is then away and is not told to leave.
    bool AwaitReturn(const StreamRequest& request, StreamProgress& progress, const DeviceIdentity& lost);
    // Switches the stream to the channel the sink wants, if another.
    ExitCode FollowSink(const SampleSink& sink);

    std::string m_bridge;
    bool m_away = false;  // the stream ended while the bridge was lost
    int m_streamed = 0;   // the channel the stream was switched to; 0: the board's own
    uint64_t m_missedPolls = 0;  // sample reads of the stream that timed out and were read again
    Reporter& m_reporter;
    SampleFeed m_feed;
    SampleRecord m_polled;
    HidSessionLink m_link;
};
