#pragma once
// The USB HID devices of a test, plugged into the fake sysfs tree with a simulated hidraw node each:
// bridges with a simulated board behind them, and devices of the same vendor that are not bridges.
// Devices are pulled and plugged back as a cable would be: a plug gets a new hidraw number.
#include "FakeUsbHidEntry.h"
#include "HidrawDeviceServer.h"

#include "sim/SimBoard.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FakeHidrawBus {
public:
    // socketFolder: the folder the shim finds the nodes' sockets in.
    explicit FakeHidrawBus(std::string socketFolder);
    ~FakeHidrawBus();
    FakeHidrawBus(const FakeHidrawBus&) = delete;
    FakeHidrawBus& operator=(const FakeHidrawBus&) = delete;

    // Plugs a device into the next free port; board is null for a device that is not a bridge (its
    // node opens, but no bridge answers). Returns the device's number on this bus.
    int Add(const FakeUsbHid& device, std::shared_ptr<SimBoard> board, HidrawDeviceBehaviour behaviour = {});

    void Pull(int device);
    void Plug(int device);
    // Waits until the device was pulled by its own behaviour (pullAtSampleRead); false when the time
    // ran out first.
    bool WaitUntilPulled(int device, std::chrono::milliseconds timeout);

    // The opens of the device's hidraw node so far, over all its plugs.
    int Opens(int device) const;
    // Every report the host wrote to the device, over all its plugs, report ID first.
    std::vector<std::vector<uint8_t>> WrittenReports(int device) const;
    // The hidraw node path of a plugged device.
    std::string NodePath(int device) const;

private:
    struct Device;

    void PlugLocked(Device& device);
    void PullLocked(Device& device);

    std::string m_socketFolder;
    int m_nextNode = 0;
    int m_nextHidInstance = 1;
    mutable std::mutex m_lock;  // guards the devices' plug state
    std::condition_variable m_pulled;
    std::vector<std::unique_ptr<Device>> m_devices;
};
