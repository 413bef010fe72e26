#pragma once
// A touch-debug session over the HID bridge, shared by the window and the command-line tool: the
// bridge, the controller commands on it, and the poll thread that publishes time-stamped samples on
// the sample feed and, through the link watch, says when the bridge is lost.
#include "debug/LinkWatch.h"
#include "debug/SampleClock.h"
#include "debug/SampleFeed.h"
#include "debug/SessionLink.h"
#include "debug/TouchController.h"
#include "device/UsbMassStorage.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class HidSessionLink : public SessionLink, private CommandLink {
public:
    // Told once, on the poll thread, when the polls mean the bridge is gone; the poll has ended.
    using LostReceiver = std::function<void()>;

    // Failed commands and the first failed poll of a run are reported to status.
    HidSessionLink(std::shared_ptr<HidBackend> backend, SampleFeed& feed, StatusSink& status,
                   LostReceiver onLost = nullptr);
    ~HidSessionLink() override;
    HidSessionLink(const HidSessionLink&) = delete;
    HidSessionLink& operator=(const HidSessionLink&) = delete;

    // Replaces the OS seam (the demo and the tests put a simulated board behind it).
    void SetBackend(std::shared_ptr<HidBackend> backend) { m_bridge.SetBackend(std::move(backend)); }
    // Who keeps the pauses between the link's steps and between its polls; set before a session.
    void SetPacer(Pacer& pacer);
    // The bridges present, and the one discovery binds to (serial number or path; empty: the first).
    std::vector<HidDeviceInfo> Bridges() { return m_bridge.Bridges(); }
    void SelectBridge(const std::string& serialOrPath) { m_bridge.SelectBridge(serialOrPath); }
    // Discovery: binds to the chosen bridge.
    bool EnsureHidOpen() { return m_bridge.Open(); }
    // Releases the bridge; no exchange runs any more once the poll thread has stopped.
    bool CloseHid()
    {
        m_bridge.Close();
        return true;
    }

    // The controller commands, with failures reported; the channel a poll stamps its samples with
    // follows GetChannel and SetChannel.
    TouchController& Controller() { return m_controller; }
    bool GetChannel(int8_t& channelCount, int32_t& currentChannel);
    bool SetChannel(int32_t channel);

    // One sample exchange: a reply is published on the feed.
    ReadResult ReadSample();
    bool Polling() const { return m_pollThread.joinable(); }

    // The session face. Enter puts the controller into debug mode (discovery comes with the
    // command); the table is read through GetChannel and GetParameter twice and written with
    // SetParameter1 twice, the second write deciding; polling on (the time stamps start again) and
    // off, and a channel switch with the poll stopped, polling again after it only while streaming.
    SessionTraits Traits() const override { return {FailedStep::BridgeLost, true}; }
    std::vector<DeviceIdentity> DevicesPresent() override;
    std::optional<DeviceIdentity> ChosenDevice() override;
    void ChooseDevice(const std::string& device) override { SelectBridge(device); }
    std::string Description() const override { return "USB"; }
    bool Enter() override;
    bool Leave() override;
    void Close() override;
    // True from an Enter to the Leave or Close: the bridge is the session's.
    bool Entered() const { return m_entered; }
    TableRead ReadTable(BoardTable& table) override;
    bool WriteTable(const BoardTable& table, const WriteTaken& taken) override;
    bool ApplyTable(const BoardTable& table, const WriteTaken& taken) override;
    bool Start() override;
    bool Resume() override;
    void Stop() override;
    uint64_t SessionTimeMs() const override { return m_clock.ElapsedMs(); }
    bool SelectChannel(int32_t channel) override;

    // The bridge exchanges behind the controller.
    bool DeviceRead(uint8_t opcode, uint16_t argument, uint32_t address, uint16_t length, uint8_t* data,
                    uint8_t auxByte, uint32_t auxWord) override;
    bool DeviceWrite(uint8_t opcode, uint16_t argument, uint32_t address, uint16_t length,
                     const uint8_t* data, uint8_t auxByte, uint32_t auxWord) override;
    ReadResult DeviceReadResult(uint8_t opcode, uint16_t argument, uint32_t address, uint16_t length,
                                uint8_t* data, uint8_t auxByte, uint32_t auxWord) override;

private:
    // The poll thread: a sample every 5 ms until stopped or lost. False while one runs.
    bool StartPollThread();
    void StopPollThread();
    void Poll();

    UsbMassStorage m_bridge;
    SampleFeed& m_feed;
    StatusSink& m_status;
    LostReceiver m_onLost;
    TouchController m_controller;
    Pacer* m_pacer = &SleepingPacer();  // set before a session starts
    SampleClock m_clock;
    std::atomic<int32_t> m_channel{1};
    std::thread m_pollThread;
    std::atomic<bool> m_pollStopRequested{false};
    std::atomic<bool> m_entered{false};
    // From a Start or Resume to the Stop or Close: a channel switch outside it must not poll.
    std::atomic<bool> m_streaming{false};
};
