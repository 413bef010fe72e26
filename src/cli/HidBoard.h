#pragma once
// A board behind the HID bridge, through the window's HID session link and its controller commands.
#include "cli/Board.h"
#include "debug/HidSessionLink.h"

#include <memory>
#include <string>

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
    // Refuses a table with more channels than the board reports before anything is written.
    ExitCode ApplyInSession(const BoardTable& table);
    ExitCode StreamInSession(const StreamRequest& request, SampleSink& sink);

    std::string m_bridge;
    Reporter& m_reporter;
    SampleFeed m_feed;
    SampleRecord m_polled;
    HidSessionLink m_link;
};
