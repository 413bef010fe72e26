#pragma once
// A board on a serial port, through the window's serial session link: the table frames and samples
// the link hands over on its reader thread are collected here until the command has what it waits for.
#include "cli/Board.h"
#include "debug/SerialSessionLink.h"
#include "device/DeviceIdentity.h"
#include "device/PortListSource.h"

#include <bitset>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

class StreamProgress;

class SerialBoard : public Board, private SampleConsumer {
public:
    SerialBoard(std::string device, int baud, Reporter& reporter);
    ~SerialBoard() override;

    ExitCode ReadTable(BoardTable& table) override;
    ExitCode ApplyTable(const BoardTable& table) override;
    ExitCode Stream(const StreamRequest& request, SampleSink& sink) override;

private:
    using Clock = std::chrono::steady_clock;
    struct TimedSample {
        Clock::time_point arrived;
        SampleRecord record;
    };

    // Reader thread.
    void OnChannelSettings(const ChannelSettingsFrame& frame);
    void OnChannelCount(const ChannelCountFrame& frame);
    void OnSample(const SampleRecord& record) override;
    void OnLost();

    // The port stays open from the first use to the end: reopening it would purge frames the
    // board has not taken yet (a verify read right after an apply).
    ExitCode EnsureOpen();
    ExitCode PortLost();
    // Starts the reader and asks the board to stream.
    ExitCode BeginSession();
    // Stop frame, then the reader.
    void EndSession();
    // Waits (lock holding m_lock) until ready holds, the port is lost, stop (may be null) is raised
    // or the reply limit has passed; returns ready().
    bool AwaitReply(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready,
                    const std::atomic<bool>* stop);
    // Waits until the count and the settings of every counted channel are in. Ok without a table
    // when stop was raised first: the caller looks at the flag.
    ExitCode AwaitTable(BoardTable& table, const std::atomic<bool>* stop);
    ExitCode StreamInSession(const StreamRequest& request, SampleSink& sink);
    // Waits for the table when a channel is asked for and switches the board to it.
    ExitCode SelectStreamChannel(const StreamRequest& request);
    // The port was lost mid-stream: waits for the same device to return and starts the session on
    // it again. Ok with the session running, or with progress done (time, count or signal) first.
    ExitCode AwaitReturn(const StreamRequest& request, StreamProgress& progress, const DeviceIdentity& lost);

    std::string m_device;  // the name it has now: a returning adapter may come back under another
    const int m_baud;
    Reporter& m_reporter;
    SampleFeed m_feed;
    PortListSource m_ports;  // the machine's ports and the one named on the command line

    std::mutex m_lock;  // guards the members below
    std::condition_variable m_changed;
    BoardTable m_table;
    bool m_countSeen = false;
    int m_reportedCount = 0;  // the count byte as received, before the table's cap
    std::bitset<kChannelRows> m_settingsSeen;
    bool m_lost = false;
    std::deque<TimedSample> m_samples;
    uint64_t m_droppedSamples = 0;

    SerialSessionLink m_link;  // last: its reader stops before what it delivers to goes
};
