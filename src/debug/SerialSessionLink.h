#pragma once
// A touch-debug session over a serial port, shared by the window and the command-line tool: the
// request frames the board takes, and the one place that turns received bytes into table frames
// (handed to the owner) and time-stamped samples (published on the sample feed).
#include "debug/SampleClock.h"
#include "debug/SampleFeed.h"
#include "debug/TouchController.h"
#include "debug/Pacer.h"
#include "debug/SessionLink.h"
#include "device/SerialFrame.h"
#include "device/PortListSource.h"
#include "device/SerialPort.h"

#include <chrono>
#include <functional>
#include <string>

class SerialSessionLink : public SessionLink, private DeviceFrameHandler {
public:
    // The board keeps each parameter frame only 30 ms after the previous one.
    static constexpr std::chrono::milliseconds kParamFramePause{30};

    // Called on the reader thread, in arrival order.
    struct Receivers {
        std::function<void(const ChannelSettingsFrame&)> onSettings;
        std::function<void(const ChannelCountFrame&)> onCount;
        // The board names the channel it streams (1-based) with every sample, before it is published.
        std::function<void(int32_t channel)> onStreamedChannel;
        // The port hung up (adapter unplugged); the reader has ended.
        std::function<void()> onLost;
    };

    // The table check's failure and a port that cannot be opened for a session are reported to status.
    SerialSessionLink(SampleFeed& feed, StatusSink& status, Receivers receivers);
    ~SerialSessionLink() override;
    SerialSessionLink(const SerialSessionLink&) = delete;
    SerialSessionLink& operator=(const SerialSessionLink&) = delete;

    // Who keeps the pauses between parameter frames and around a channel switch.
    void SetPacer(Pacer& pacer) { m_pacer = &pacer; }

    // 8N1 at the given rate.
    bool Open(const std::string& device, int baud);
    // The port and rate a session opens (an empty device opens nothing).
    void SetPort(std::string device, int baud);
    // Where the ports present are read (the machine's list unless told otherwise).
    void SetPortLister(PortListSource::Lister lister) { m_ports = std::move(lister); }
    bool IsOpen() const { return m_port.IsOpen(); }
    bool ReaderRunning() const { return m_port.ReaderRunning(); }

    // The bytes the reader delivers, in chunks as they came: the frames in them are handed on.
    void Feed(const uint8_t* data, size_t size) { m_recognizer.Feed(data, size, *this); }

    // The session face. Enter opens the port set before, Leave and Close stop the reader and close
    // it; the board sends its table as frames once started, and takes one parameter frame per
    // channel, 30 ms apart, then the done frame. Start is the reader and the start frame, Stop the
    // stop frame and the reader stopped (the port stays open), and a channel switch stops the reader
    // and drops the samples of the old channel still on the line.
    SessionTraits Traits() const override { return {FailedStep::PortLost, false}; }
    std::vector<DeviceIdentity> DevicesPresent() override;
    // The port set, with what the list knows of it; only its name when it is not listed.
    std::optional<DeviceIdentity> ChosenDevice() override;
    void ChooseDevice(const std::string& device) override { m_device = device; }
    std::string Description() const override;
    bool Enter() override;
    bool Leave() override;
    void Close() override;
    TableRead ReadTable(BoardTable&) override { return TableRead::Streamed; }
    bool WriteTable(const BoardTable& table, const WriteTaken& taken) override;
    bool ApplyTable(const BoardTable& table, const WriteTaken& taken) override;
    bool Start() override;
    bool Resume() override;
    void Stop() override;
    uint64_t SessionTimeMs() const override { return m_clock.ElapsedMs(); }
    bool SelectChannel(int32_t channel) override;

private:
    // Forgets what an earlier session left (a cut frame, unread bytes) and starts the reader.
    void StartReader();
    // False when the port refused the bytes (it is gone or closed).
    bool Send(const SerialFrame& frame);
    // One channel's parameter frame, then the pause the board needs before the next frame.
    bool SendChannelParameters(int index, int32_t mapping, int32_t threshold);
    // One frame per channel, then the done frame that makes the board store them.
    bool SendParametersUart(const BoardTable& table);
    bool SendSerialStart();
    bool SendSerialStop();
    void CloseSerial();
    void OnChannelSettings(const ChannelSettingsFrame& frame) override;
    void OnChannelCount(const ChannelCountFrame& frame) override;
    void OnSample(const SampleFrame& frame) override;

    SampleFeed& m_feed;
    StatusSink& m_status;
    Receivers m_receivers;
    std::string m_device;
    int m_baud = 0;
    PortListSource::Lister m_ports = ListSerialPorts;
    Pacer* m_pacer = &SleepingPacer();
    SampleClock m_clock;
    SerialFrameRecognizer m_recognizer;  // reader thread only, reset while the reader is stopped
    SerialPort m_port;                   // last: its reader goes before what it delivers to
};
