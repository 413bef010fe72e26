/*
 * Keeps a fake sysfs entry and a socket server for each simulated device, and plugs and pulls the
 * two together. Public calls take the one bus lock before they touch a device, and the helpers
 * ending in Locked expect it to be held. The servers' connection threads call back into the bus
 * and take the same lock, so a server is joined only after the lock is released.
 */
#include "FakeHidrawBus.h"

#include "sim/SimHidBackend.h"

#include <stdexcept>

struct FakeHidrawBus::Device {
    FakeUsbHid identity;
    int port = 0;
    std::shared_ptr<SimBoard> board;
    std::shared_ptr<SimHidBackend> bridge;  // null for a device that is not a bridge
    HidrawDeviceBehaviour behaviour;
    // Shared with the server of each plug, so the count runs on: a device pulled at its fifth
    // sample read meets the sixth after the next plug and is not pulled again.
    std::shared_ptr<std::atomic<uint64_t>> sampleReads = std::make_shared<std::atomic<uint64_t>>(0);
    std::vector<std::vector<uint8_t>> written;  // every report the host wrote, guarded by the bus's lock
    int openedBefore = 0;  // the opens of the servers of earlier plugs
    bool pulledByItself = false;
    std::unique_ptr<FakeUsbHidEntry> entry;  // null while pulled
    // Kept after a pull until the next plug or the end, so a pull from its own thread joins nothing.
    std::unique_ptr<HidrawDeviceServer> server;
};

FakeHidrawBus::FakeHidrawBus(std::string socketFolder) : m_socketFolder(std::move(socketFolder)) {}

FakeHidrawBus::~FakeHidrawBus()
{
    std::vector<std::unique_ptr<HidrawDeviceServer>> servers;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const std::unique_ptr<Device>& device : m_devices) {
            PullLocked(*device);
            servers.push_back(std::move(device->server));
        }
    }
    // Joined outside the lock: a connection thread may be taking it to pull its device.
    servers.clear();
}

int FakeHidrawBus::Add(const FakeUsbHid& identity, std::shared_ptr<SimBoard> board, HidrawDeviceBehaviour behaviour)
{
    auto device = std::make_unique<Device>();
    device->identity = identity;
    device->board = board;
    if (board)
        device->bridge = std::make_shared<SimHidBackend>(board);
    device->behaviour = behaviour;
    std::lock_guard<std::mutex> lock(m_lock);
    // Ports count from 1 and the returned numbers from 0: the first device sits in port 1 and is
    // number 0.
    device->port = static_cast<int>(m_devices.size()) + 1;
    m_devices.push_back(std::move(device));
    PlugLocked(*m_devices.back());
    return static_cast<int>(m_devices.size()) - 1;
}

void FakeHidrawBus::Pull(int device)
{
    std::lock_guard<std::mutex> lock(m_lock);
    PullLocked(*m_devices.at(device));
}

void FakeHidrawBus::Plug(int device)
{
    // Declared outside the locked block so that the old server is joined after the lock is
    // released; its connection threads may be waiting for that lock.
    std::unique_ptr<HidrawDeviceServer> old;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        Device& d = *m_devices.at(device);
        if (d.entry)
            return;
        old = std::move(d.server);
        // The old server's count would be lost with it: two opens before a pull and one after the
        // next plug give three in Opens.
        if (old)
            d.openedBefore += old->Connections();
        PlugLocked(d);
    }
}

bool FakeHidrawBus::WaitUntilPulled(int device, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_lock);
    Device& d = *m_devices.at(device);
    return m_pulled.wait_for(lock, timeout, [&] { return d.pulledByItself; });
}

int FakeHidrawBus::Opens(int device) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const Device& d = *m_devices.at(device);
    return d.openedBefore + (d.server ? d.server->Connections() : 0);
}

std::vector<std::vector<uint8_t>> FakeHidrawBus::WrittenReports(int device) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_devices.at(device)->written;
}

std::string FakeHidrawBus::NodePath(int device) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const Device& d = *m_devices.at(device);
    if (!d.entry)
        throw std::logic_error("the device is pulled");
    return "/dev/hidraw" + std::to_string(d.entry->Node());
}

void FakeHidrawBus::PlugLocked(Device& device)
{
    // A number is not handed out twice: with two devices on hidraw0 and hidraw1, replugging the
    // first gives hidraw2 while its port stays 1.
    const int node = m_nextNode++;
    // Stays valid when m_devices grows, as the vector moves only the owning pointers.
    Device* self = &device;
    HidrawDeviceSide side;
    side.open = [bridge = device.bridge]() -> std::unique_ptr<HidDevice> {
        return bridge ? bridge->OpenPath(SimHidBackend::kBridgePath) : nullptr;
    };
    side.behaviour = device.behaviour;
    side.sampleReads = device.sampleReads;
    side.whenPulled = [this, self] {
        std::lock_guard<std::mutex> lock(m_lock);
        PullLocked(*self);
        self->pulledByItself = true;
        m_pulled.notify_all();
    };
    side.written = [this, self](const uint8_t* report, size_t size) {
        std::lock_guard<std::mutex> lock(m_lock);
        self->written.emplace_back(report, report + size);
    };
    // The node is served before it is listed, as a node exists before udev announces it.
    device.server = std::make_unique<HidrawDeviceServer>(m_socketFolder + "/hidraw" + std::to_string(node),
                                                         std::move(side));
    device.entry = std::make_unique<FakeUsbHidEntry>(device.identity, device.port, m_nextHidInstance++, node);
}

void FakeHidrawBus::PullLocked(Device& device)
{
    // Unlisted before the node's socket goes. Disconnect joins no thread, so this also works on a
    // connection thread, and a second pull changes nothing.
    device.entry.reset();
    if (device.server)
        device.server->Disconnect();
}
