#pragma once
// A board on a serial port: the session frames of the window, with the reader thread's frames
// collected here until the command has what it waits for.
#include "cli/Board.h"
#include "device/SerialPort.h"

#include <bitset>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

class SerialBoard : public Board, private DeviceFrameHandler {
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
        SampleFrame frame;
    };

    // Reader thread.
    void OnChannelSettings(const ChannelSettingsFrame& frame) override;
    void OnChannelCount(const ChannelCountFrame& frame) override;
    void OnSample(const SampleFrame& frame) override;
    void OnLost();

    // The port stays open from the first use to the end: reopening it would purge frames the
    // board has not taken yet (a verify read right after an apply).
    ExitCode EnsureOpen();
    // The frame's bytes through a write that says when the port is gone.
    bool Send(const SerialFrame& frame);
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

    const std::string m_device;
    const int m_baud;
    Reporter& m_reporter;
    SerialPort m_port;
    SerialFrameRecognizer m_recognizer;  // reader thread only

    std::mutex m_lock;  // guards the members below
    std::condition_variable m_changed;
    BoardTable m_table;
    bool m_countSeen = false;
    int m_reportedCount = 0;  // the count byte as received, before the table's cap
    std::bitset<kChannelRows> m_settingsSeen;
    bool m_lost = false;
    std::deque<TimedSample> m_samples;
    uint64_t m_droppedSamples = 0;
};
