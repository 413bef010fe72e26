#include "device/SerialOs.h"

#include "device/LinuxBaudRate.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace serialos {

struct Port {
    int fd;
};

namespace {

// A write that makes no progress for this long means the line is stuck (nobody drains it).
constexpr int kWriteStallMs = 1000;

// A UART is off by a few percent at most before bytes break; a driver that settles further away
// from the asked rate has in effect refused it.
constexpr int kBaudTolerancePercent = 3;

struct StandardSpeed {
    int baud;
    speed_t code;
};

constexpr StandardSpeed kStandardSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

bool FindStandardSpeed(int baud, speed_t& code)
{
    for (const StandardSpeed& speed : kStandardSpeeds) {
        if (speed.baud == baud) {
            code = speed.code;
            return true;
        }
    }
    return false;
}

bool FramingFlags(const PortSettings& settings, tcflag_t& flags)
{
    switch (settings.dataBits) {
    case 5: flags = CS5; break;
    case 6: flags = CS6; break;
    case 7: flags = CS7; break;
    case 8: flags = CS8; break;
    default: return false;
    }
    switch (std::toupper(static_cast<unsigned char>(settings.parity))) {
    case 'N': break;
    case 'E': flags |= PARENB; break;
    case 'O': flags |= PARENB | PARODD; break;
    default: return false;
    }
    switch (settings.stopBits) {
    case 1: break;
    case 2: flags |= CSTOPB; break;
    default: return false;
    }
    return true;
}

constexpr tcflag_t kFramingMask = CSIZE | PARENB | PARODD | CSTOPB;

bool BaudClose(int actual, int wanted)
{
    return std::abs(static_cast<long long>(actual) - wanted) * 100 <=
           static_cast<long long>(wanted) * kBaudTolerancePercent;
}

bool Configure(int fd, const PortSettings& settings, tcflag_t framing)
{
    // Root passes TIOCEXCL, so the advisory lock is what keeps a second instance off the port.
    if (ioctl(fd, TIOCEXCL) != 0 || flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;

    termios tio{};
    if (tcgetattr(fd, &tio) != 0)
        return false;
    cfmakeraw(&tio);
    tio.c_iflag &= ~(IXOFF | IXANY);
    tio.c_cflag &= ~(kFramingMask | CRTSCTS);
    tio.c_cflag |= framing | CLOCAL | CREAD;

    speed_t code = B0;
    const bool standard = FindStandardSpeed(settings.baud, code);
    if (standard && cfsetspeed(&tio, code) != 0)
        return false;
    if (tcsetattr(fd, TCSANOW, &tio) != 0)
        return false;
    if (!standard && !SetArbitraryBaud(fd, settings.baud))
        return false;

    // tcsetattr succeeds when any part of the request took; read back what the driver kept.
    termios now{};
    if (tcgetattr(fd, &now) != 0 || (now.c_cflag & kFramingMask) != framing)
        return false;
    if (!BaudClose(ReadOutputBaud(fd), settings.baud))
        return false;

    // A pseudo-terminal has no modem lines and refuses this; the board does not need it there.
    int rts = TIOCM_RTS;
    ioctl(fd, TIOCMBIS, &rts);
    tcflush(fd, TCIOFLUSH);
    return true;
}

} // namespace

Port* OpenPort(const std::string& device, const PortSettings& settings)
{
    tcflag_t framing = 0;
    if (settings.baud <= 0 || !FramingFlags(settings, framing))
        return nullptr;

    // Non-blocking, so a port without carrier cannot hold up the open; reads and writes wait
    // through poll instead.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (!Configure(fd, settings, framing)) {
        ::close(fd);
        return nullptr;
    }
    return new Port{fd};
}

void ClosePort(Port* port)
{
    // TIOCEXCL stays on the tty while any other descriptor holds it open; lift it for the next user.
    ioctl(port->fd, TIOCNXCL);
    ::close(port->fd);
    delete port;
}

uint32_t BytesWaiting(Port* port)
{
    int count = 0;
    if (ioctl(port->fd, FIONREAD, &count) != 0 || count < 0)
        return 0;
    return static_cast<uint32_t>(count);
}

long ReadAvailable(Port* port, uint8_t* data, size_t size)
{
    for (;;) {
        const ssize_t got = ::read(port->fd, data, size);
        if (got > 0)
            return got;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            return 0;
        // End of file on a tty, EIO after the other side closed: the port is gone.
        return -1;
    }
}

bool WriteAll(Port* port, const uint8_t* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(port->fd, data + done, size - done);
        if (put > 0) {
            done += static_cast<size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && errno != EAGAIN)
            return false;
        pollfd pfd{port->fd, POLLOUT, 0};
        const int ready = ::poll(&pfd, 1, kWriteStallMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || (pfd.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return false;
    }
    return true;
}

WaitResult WaitReadable(Port* port, int timeoutMs)
{
    pollfd pfd{port->fd, POLLIN, 0};
    const int ready = ::poll(&pfd, 1, timeoutMs);
    if (ready < 0)
        return errno == EINTR ? WaitResult::TimedOut : WaitResult::HungUp;
    if (ready == 0)
        return WaitResult::TimedOut;
    if (pfd.revents & (POLLHUP | POLLERR | POLLNVAL))
        return WaitResult::HungUp;
    return WaitResult::Readable;
}

void PurgeInput(Port* port)
{
    tcflush(port->fd, TCIFLUSH);
}

} // namespace serialos
