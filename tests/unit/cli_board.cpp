#include "cli_board.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace clitest {

PtyBoard::PtyBoard(SimSerialPty::Options options)
{
    if (pty.Start(board, options))
        path = pty.SlavePath();
}

BareLine::BareLine()
{
    if (openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0)
        return;
    termios settings{};
    tcgetattr(m_master, &settings);
    cfmakeraw(&settings);
    tcsetattr(m_master, TCSANOW, &settings);
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_path = ttyname(m_slave);
}

BareLine::~BareLine()
{
    if (m_master >= 0)
        close(m_master);
    if (m_slave >= 0)
        close(m_slave);
}

std::vector<uint8_t> BareLine::Received()
{
    std::vector<uint8_t> bytes;
    uint8_t buffer[256];
    for (;;) {
        const ssize_t n = read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            return bytes;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
}

} // namespace clitest
