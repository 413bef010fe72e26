/*
 * Gives the command-line tests a board to talk to over a pseudo-terminal, either simulated or
 * played by the test from prepared bytes. For the scripted kind, the test holds the master side
 * while the program opens the slave by its path. RunWithScriptedBoard waits for the start frame,
 * sends the reply and gathers what the program wrote, using the frame builders for the bytes on
 * both sides.
 */
#include "cli_board.h"

#include <algorithm>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace clitest {

PtyBoard::PtyBoard(SimSerialPty::Options options)
{
    // If the start fails, path stays empty, which the tests check before using the board.
    if (pty.Start(board, options))
        path = pty.SlavePath();
}

BareLine::BareLine()
{
    if (openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0)
        return;
    // Raw mode keeps the terminal layer from echoing or translating frame bytes.
    termios settings{};
    tcgetattr(m_master, &settings);
    cfmakeraw(&settings);
    tcsetattr(m_master, TCSANOW, &settings);
    // Without O_NONBLOCK, Received would hang in read once the line is drained.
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

bool BareLine::Send(const std::vector<uint8_t>& bytes)
{
    // A partial write counts as failure too.
    return write(m_master, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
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

namespace {

// Device frames as a board puts them on the line: the count is one byte.
std::vector<uint8_t> CountFrameBytes(uint8_t count)
{
    return {0x55, 0x56, 0x06, 0x06, count, 0x00};
}

std::vector<uint8_t> SettingsFrameBytes(uint16_t index, uint16_t mapping, uint16_t threshold)
{
    // Words go low byte first: threshold 285 (0x011D) becomes 0x1D, 0x01.
    const auto low = [](uint16_t word) { return static_cast<uint8_t>(word & 0xFF); };
    const auto high = [](uint16_t word) { return static_cast<uint8_t>(word >> 8); };
    return {0x55, 0x56, 0x0A, 0x05, low(index), high(index), low(mapping), high(mapping), low(threshold),
            high(threshold)};
}

} // namespace

std::vector<uint8_t> HostFrameBytes(const SerialFrame& frame)
{
    uint8_t bytes[kMaxFrameBytes];
    const size_t size = EncodeSerialFrame(frame, bytes);
    return std::vector<uint8_t>(bytes, bytes + size);
}

std::vector<uint8_t> TableFrameBytes(uint8_t count)
{
    std::vector<uint8_t> bytes = CountFrameBytes(count);
    for (uint16_t i = 0; i < count; ++i) {
        const std::vector<uint8_t> settings = SettingsFrameBytes(i, i % 10, static_cast<uint16_t>(30 + i));
        bytes.insert(bytes.end(), settings.begin(), settings.end());
    }
    return bytes;
}

CliOutcome RunWithScriptedBoard(const std::vector<std::string>& args, BareLine& line,
                                const std::vector<uint8_t>& reply, std::vector<uint8_t>& written)
{
    CliProcess process(args);
    const std::vector<uint8_t> start = HostFrameBytes(MakeStartFrame());
    written.clear();
    const bool started = WaitFor(
        [&] {
            const std::vector<uint8_t> more = line.Received();
            // Chunks are joined before the search because the start frame may arrive split across
            // reads.
            written.insert(written.end(), more.begin(), more.end());
            return std::search(written.begin(), written.end(), start.begin(), start.end()) != written.end();
        },
        std::chrono::seconds(5));
    // With no start frame within five seconds nothing is sent, but the process is still finished
    // and its outcome returned.
    if (started)
        line.Send(reply);
    CliOutcome outcome = process.Finish();
    // Picks up frames written after the reply, such as the stop frame.
    const std::vector<uint8_t> rest = line.Received();
    written.insert(written.end(), rest.begin(), rest.end());
    return outcome;
}

} // namespace clitest
