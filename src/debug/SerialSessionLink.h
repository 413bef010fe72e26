#pragma once
// A touch-debug session over a serial port, shared by the window and the command-line tool: the
// request frames the board takes, and the one place that turns received bytes into table frames
// (handed to the owner) and time-stamped samples (published on the sample feed).
#include "debug/SampleClock.h"
#include "debug/SampleFeed.h"
#include "debug/SessionLink.h"
#include "device/SerialFrame.h"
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

    SerialSessionLink(SampleFeed& feed, Receivers receivers);
    ~SerialSessionLink() override;
    SerialSessionLink(const SerialSessionLink&) = delete;
    SerialSessionLink& operator=(const SerialSessionLink&) = delete;

    // 8N1 at the given rate.
    bool Open(const std::string& device, int baud);
    // Stops the reader, then closes the port.
    void Close();
    bool IsOpen() const { return m_port.IsOpen(); }
    bool ReaderRunning() const { return m_port.ReaderRunning(); }

    // The bytes the reader delivers, in chunks as they came: the frames in them are handed on.
    void Feed(const uint8_t* data, size_t size) { m_recognizer.Feed(data, size, *this); }

    // Forgets what an earlier session left (a cut frame, unread bytes), restarts the time stamps
    // and starts the reader.
    void StartReader();
    void StopReader() { m_port.StopReader(); }

    // Each returns false when the port refused the bytes (it is gone or closed).
    bool SendStart() { return Send(MakeStartFrame()); }
    bool SendStop() { return Send(MakeStopFrame()); }
    // One channel's parameter frame, then the pause the board needs before the next frame.
    bool SendChannelParameters(int index, int32_t mapping, int32_t threshold);
    bool SendParametersDone() { return Send(MakeParamDoneFrame()); }
    // The session face: the reader and the start frame, the stop frame and the reader stopped (the
    // port stays open), and a channel switch with the reader stopped that drops the samples of the
    // old channel still on the line.
    bool Start() override;
    void Stop() override;
    bool SelectChannel(int32_t channel) override;

private:
    bool Send(const SerialFrame& frame);
    void OnChannelSettings(const ChannelSettingsFrame& frame) override;
    void OnChannelCount(const ChannelCountFrame& frame) override;
    void OnSample(const SampleFrame& frame) override;

    SampleFeed& m_feed;
    Receivers m_receivers;
    SampleClock m_clock;
    SerialFrameRecognizer m_recognizer;  // reader thread only, reset while the reader is stopped
    SerialPort m_port;                   // last: its reader goes before what it delivers to
};
