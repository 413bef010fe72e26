// Windows has no pseudo-terminal that its serial API opens as a COM port, so the simulated board
// is not offered on a serial line there; the programs keep their simulated USB board.
#include "sim/SimSerialPty.h"

SimSerialPty::~SimSerialPty() = default;

bool SimSerialPty::Start(std::shared_ptr<SimBoard>)
{
    return false;
}

bool SimSerialPty::Start(std::shared_ptr<SimBoard>, Options)
{
    return false;
}

void SimSerialPty::Stop() {}

void SimSerialPty::Unplug() {}
