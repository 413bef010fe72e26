#include "sim/SimSerialPty.h"

#include "sim/SimSerialFace.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Longest wait of the board's thread while it streams or sends. An idle board waits longer: every
// wake-up of an idle board costs the program that runs it, and Stop and Unplug wake it at once; the
// wait bounds only how late it sees the Unplugged fault.
constexpr int kMaxWaitMs = 20;
constexpr int kIdleWaitMs = 100;
constexpr size_t kReadSize = 256;

bool MakeRaw(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) return false;
    cfmakeraw(&settings);
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

bool SetFlags(int fd) {
    const int flags = fcntl(fd, F_GETFD);
    return flags >= 0 && fcntl(fd, F_SETFD, flags | FD_CLOEXEC) == 0;
}

}  // namespace

SimSerialPty::~SimSerialPty() { Stop(); }

bool SimSerialPty::Start(std::shared_ptr<SimBoard> board) { return Start(std::move(board), Options{}); }

bool SimSerialPty::Start(std::shared_ptr<SimBoard> board, Options options) {
    if (!board || m_thread.joinable() || m_slave >= 0) return false;
    if (openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0) {
        m_master = m_slave = -1;
        return false;
    }
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_wake[0] = m_wake[1] = -1;
        CloseAll();
        return false;
    }
    // Raw on both sides: an echoing line discipline would send the board's frames back to it.
    char name[128] = {};
    const int masterFlags = fcntl(m_master, F_GETFL);
    if (!MakeRaw(m_master) || !MakeRaw(m_slave) || !SetFlags(m_master) || !SetFlags(m_slave) ||
        masterFlags < 0 || fcntl(m_master, F_SETFL, masterFlags | O_NONBLOCK) != 0 ||
        ptsname_r(m_master, name, sizeof name) != 0) {
        CloseAll();
        CloseWake();
        return false;
    }
    m_slavePath = name;
    m_stopRequested = false;
    m_unplugRequested = false;
    m_running = true;
    m_thread = std::thread(&SimSerialPty::Run, this, std::move(board), options);
    return true;
}

void SimSerialPty::Stop() {
    m_stopRequested = true;
    EndThread();
    CloseAll();
}

void SimSerialPty::Unplug() {
    m_unplugRequested = true;
    EndThread();
    CloseMaster();
}

void SimSerialPty::EndThread() {
    // Wakes the thread from its wait to see the request at once; a full pipe already holds a wake-up.
    const uint8_t byte = 1;
    if (m_wake[1] >= 0) (void)!write(m_wake[1], &byte, 1);
    if (m_thread.joinable()) m_thread.join();
    CloseWake();
}

void SimSerialPty::CloseMaster() {
    // Its close is what hangs up the slave side.
    if (m_master >= 0) close(m_master);
    m_master = -1;
    m_running = false;
}

void SimSerialPty::CloseAll() {
    CloseMaster();
    if (m_slave >= 0) close(m_slave);
    m_slave = -1;
}

void SimSerialPty::CloseWake() {
    for (int& end : m_wake) {
        if (end >= 0) close(end);
        end = -1;
    }
}

void SimSerialPty::Run(std::shared_ptr<SimBoard> board, Options options) {
    SimSerialFace face(board, SimSerialFace::Options{options.samplesPerSecond});
    const auto start = std::chrono::steady_clock::now();
    const auto now = [start] {
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count());
    };
    std::deque<std::vector<uint8_t>> writes;
    size_t written = 0;        // bytes of writes.front() already on the line
    uint64_t holdUntilMs = 0;  // the pause between the halves of a cut frame
    bool unplugArmed = false;
    uint64_t unplugAtMs = 0;

    while (!m_stopRequested) {
        const uint64_t t = now();
        if (m_unplugRequested || board->Faults().Has(SimFault::Unplugged) || (unplugArmed && t >= unplugAtMs)) {
            CloseMaster();
            return;
        }
        if (writes.empty()) {
            for (std::vector<uint8_t>& w : face.Pump(t)) writes.push_back(std::move(w));
            written = 0;
            if (options.unplugAfterMs >= 0 && !unplugArmed && face.Streaming()) {
                unplugArmed = true;
                unplugAtMs = t + static_cast<uint64_t>(options.unplugAfterMs);
            }
        }

        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        pollfd& pfd = fds[0];
        int timeout = kMaxWaitMs;
        if (!writes.empty()) {
            if (t < holdUntilMs) {
                timeout = static_cast<int>(std::min<uint64_t>(holdUntilMs - t, kMaxWaitMs));
            } else {
                pfd.events |= POLLOUT;
            }
        } else {
            const uint64_t due = face.NextDueMs();
            const int longest = face.Streaming() ? kMaxWaitMs : kIdleWaitMs;
            timeout = due <= t ? 0 : static_cast<int>(std::min<uint64_t>(due - t, longest));
        }
        if (poll(fds, 2, timeout) < 0 && errno != EINTR) break;

        if (pfd.revents & POLLIN) {
            uint8_t buffer[kReadSize];
            const ssize_t n = read(m_master, buffer, sizeof buffer);
            if (n > 0) face.HostBytes(buffer, static_cast<size_t>(n));
            // A board told to stop sends nothing more than the write already on the wire.
            if (!face.Streaming() && writes.size() > (written > 0 ? 1u : 0u)) {
                writes.resize(written > 0 ? 1 : 0);
            }
        }
        if ((pfd.revents & POLLOUT) && !writes.empty()) {
            const std::vector<uint8_t>& front = writes.front();
            const ssize_t n = write(m_master, front.data() + written, front.size() - written);
            if (n > 0) written += static_cast<size_t>(n);
            // A write the line refuses for good is dropped, as bytes on a dead wire would be.
            if (written == front.size() || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                writes.pop_front();
                written = 0;
                if (!writes.empty()) holdUntilMs = now() + static_cast<uint64_t>(options.splitPauseMs);
            }
        }
    }
}
