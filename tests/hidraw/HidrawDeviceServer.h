#pragma once
// The device behind a simulated hidraw node: a SOCK_SEQPACKET socket whose every connection (an
// open of the node) gets a device of its own from the simulated bridge. One message is one report:
// from the host a written report with its report-ID byte first, to the host an input report without
// one, as hidraw hands them over. The bridge is asked for a reply after every report written.
#include "device/HidBackend.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct HidrawDeviceBehaviour {
    // Every this many sample reads (0: never), the reply is held back kLateReplyMs, as a busy
    // bridge's would be.
    uint64_t lateEvery = 0;
    static constexpr int kLateReplyMs = 150;
    // At this sample read (counted from 1 over every connection; 0: never) the device is pulled:
    // the read is not answered and whenPulled runs instead, on the connection's thread.
    uint64_t pullAtSampleRead = 0;
};

// What plays the device behind one plug of a node.
struct HidrawDeviceSide {
    // Opens the simulated bridge's device for one connection; null refuses the connection (the
    // device is not the bridge, or its board is away).
    std::function<std::unique_ptr<HidDevice>()> open;
    HidrawDeviceBehaviour behaviour;
    // The sample reads over the device's whole life, across re-plugs.
    std::shared_ptr<std::atomic<uint64_t>> sampleReads = std::make_shared<std::atomic<uint64_t>>(0);
    std::function<void()> whenPulled;
    // Told every report the host writes, as written (report ID first).
    std::function<void(const uint8_t* report, size_t size)> written;
};

class HidrawDeviceServer {
public:
    // Listens at socketPath (throws std::runtime_error when it cannot).
    HidrawDeviceServer(const std::string& socketPath, HidrawDeviceSide side);
    // Disconnects and waits for the threads.
    ~HidrawDeviceServer();
    HidrawDeviceServer(const HidrawDeviceServer&) = delete;
    HidrawDeviceServer& operator=(const HidrawDeviceServer&) = delete;

    // The node goes: no new connection is taken and every open one ends, as on an unplugged device.
    // Any thread may call it, the server's own among them.
    void Disconnect();
    // The opens taken so far.
    int Connections() const { return m_connections; }

private:
    void Accept();
    void Serve(int fd);

    std::string m_socketPath;
    HidrawDeviceSide m_side;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};  // written once to end the accepting thread
    std::atomic<int> m_connections{0};
    std::mutex m_lock;  // guards the members below
    bool m_disconnected = false;
    std::vector<int> m_clients;  // closed only in the destructor, so Disconnect never hits a reused number
    std::vector<std::thread> m_threads;
    std::thread m_acceptThread;
};
