/*
 * Stands in for one hidraw node as a Unix socket: an accept thread takes connections, and each
 * gets a thread that passes the host's reports to the device and sends its answers back.
 * Disconnect makes these threads end without joining them; the destructor joins them and closes
 * the descriptors.
 */
#include "HidrawDeviceServer.h"

#include "sim/SimController.h"

#include <chrono>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A written report: the report ID, then the bridge's 64 bytes. Longer messages are cut, as a device
// with 64-byte output reports would take no more.
constexpr size_t kWrittenReportSize = 65;
constexpr size_t kInputReportSize = 64;

// A device-to-host command block asking for a sample: report ID, direction 1, length, block length
// 12, opcode.
bool IsSampleRead(const uint8_t* report, size_t size)
{
    return size >= 5 && report[1] == 1 && report[3] == 12 && report[4] == SimController::kReadSample;
}

} // namespace

HidrawDeviceServer::HidrawDeviceServer(const std::string& socketPath, HidrawDeviceSide side)
    : m_socketPath(socketPath), m_side(std::move(side))
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit too: with the 108 bytes Linux gives sun_path, the longest path
    // is 107 characters.
    if (socketPath.size() >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long: " + socketPath);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    m_listener = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (m_listener < 0 || pipe2(m_wake, O_CLOEXEC) != 0 ||
        bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listener, 8) != 0) {
        // Taken before the closes below, which may change errno.
        const std::string reason = std::strerror(errno);
        if (m_listener >= 0)
            close(m_listener);
        for (int end : m_wake) {
            if (end >= 0)
                close(end);
        }
        throw std::runtime_error("cannot listen at " + socketPath + ": " + reason);
    }
    m_acceptThread = std::thread([this] { Accept(); });
}

HidrawDeviceServer::~HidrawDeviceServer()
{
    Disconnect();
    // The accept thread goes first, as it is the one that adds to m_threads and m_clients.
    // Descriptors are closed only after the joins, so no thread here uses a number the system has
    // handed out again.
    m_acceptThread.join();
    for (std::thread& thread : m_threads)
        thread.join();
    for (int fd : m_clients)
        close(fd);
    close(m_listener);
    close(m_wake[0]);
    close(m_wake[1]);
}

void HidrawDeviceServer::Disconnect()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_disconnected)
        return;
    m_disconnected = true;
    unlink(m_socketPath.c_str());
    // The byte is never read, so the pipe stays readable and Accept ends even if it polls later.
    const char wake = 1;
    (void)!write(m_wake[1], &wake, 1);
    for (int fd : m_clients)
        shutdown(fd, SHUT_RDWR);
}

void HidrawDeviceServer::Accept()
{
    for (;;) {
        pollfd waits[2] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 && errno != EINTR)
            return;
        if (waits[1].revents != 0)
            return;
        if (waits[0].revents == 0)
            continue;
        const int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard<std::mutex> lock(m_lock);
        m_clients.push_back(fd);
        // A connection accepted while Disconnect ran missed its shutdown loop, so it is shut here;
        // it stays in m_clients for the destructor to close.
        if (m_disconnected) {
            shutdown(fd, SHUT_RDWR);
            return;
        }
        ++m_connections;
        m_threads.emplace_back([this, fd] { Serve(fd); });
    }
}

void HidrawDeviceServer::Serve(int fd)
{
    const std::unique_ptr<HidDevice> device = m_side.open();
    // Without a bridge the host's connection still succeeds and is counted, then simply ends.
    if (!device) {
        shutdown(fd, SHUT_RDWR);
        return;
    }
    uint8_t report[kWrittenReportSize];
    for (;;) {
        const ssize_t size = recv(fd, report, sizeof report, 0);
        if (size <= 0)
            return;
        if (m_side.written)
            m_side.written(report, static_cast<size_t>(size));
        const HidrawDeviceBehaviour& behaviour = m_side.behaviour;
        if (IsSampleRead(report, static_cast<size_t>(size))) {
            const uint64_t read = ++*m_side.sampleReads;
            // The count starts at 1, so a setting of 0 never pulls. The board does not get this
            // read, though the written callback has seen it. No lock is held here, because
            // whenPulled leads back to Disconnect, which takes m_lock.
            if (read == behaviour.pullAtSampleRead) {
                m_side.whenPulled();
                return;
            }
            // With lateEvery at 3, reads 3, 6 and 9 are answered late.
            if (behaviour.lateEvery != 0 && read % behaviour.lateEvery == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(HidrawDeviceBehaviour::kLateReplyMs));
        }
        if (device->Write(report, static_cast<size_t>(size)) < 0)
            return;
        uint8_t reply[kInputReportSize];
        // Zero means there is no answer to this report, and nothing is sent.
        const int replied = device->Read(reply, sizeof reply, 0);
        if (replied < 0)
            return;
        if (replied > 0 && send(fd, reply, static_cast<size_t>(replied), MSG_NOSIGNAL) < 0)
            return;
    }
}
