#pragma once
// Boards for the command-line tests: the simulated board on a pseudo-terminal owned by the test, so
// the test sees what the program did to it, and a bare pseudo-terminal that records the line.
#include "cli_process.h"

#include "device/SerialFrame.h"
#include "sim/SimSerialPty.h"

#include <memory>
#include <string>
#include <vector>

namespace clitest {

struct PtyBoard {
    explicit PtyBoard(SimSerialPty::Options options = {});
    std::shared_ptr<SimBoard> board = std::make_shared<SimBoard>();
    SimSerialPty pty;
    std::string path;
};

// A pseudo-terminal with nobody on the master side but the test.
class BareLine {
public:
    BareLine();
    ~BareLine();
    const std::string& Path() const { return m_path; }
    // Everything the program wrote to the slave side since the last call.
    std::vector<uint8_t> Received();
    // Bytes for the program to read, as a board would send them; false when the write failed.
    bool Send(const std::vector<uint8_t>& bytes);

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
};

std::vector<uint8_t> HostFrameBytes(const SerialFrame& frame);
// A board's table as it opens a session: the count byte, then a settings frame for every channel it
// claims (channel i: mapping i % 10, threshold 30 + i).
std::vector<uint8_t> TableFrameBytes(uint8_t count);

// Runs the program against the line with the test as the board: once the start frame has come,
// reply goes back. written gets every byte the program put on the line.
CliOutcome RunWithScriptedBoard(const std::vector<std::string>& args, BareLine& line,
                                const std::vector<uint8_t>& reply, std::vector<uint8_t>& written);

} // namespace clitest
