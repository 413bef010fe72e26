#pragma once
// Boards for the command-line tests: the simulated board on a pseudo-terminal owned by the test, so
// the test sees what the program did to it, and a bare pseudo-terminal that records the line.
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
    // Everything the program wrote to the slave side so far.
    std::vector<uint8_t> Received();

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
};

} // namespace clitest
