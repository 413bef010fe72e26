#pragma once
// The simulated serial board behind a path that outlives re-plugging, as /dev/serial/by-id gives a
// real adapter: a symbolic link to its pseudo-terminal. Pulling hangs the terminal up and takes the
// link away; plugging back starts a new terminal (a new /dev/pts name) and points the link at it.
#include "sim/SimSerialPty.h"

#include <memory>
#include <string>

class SimPortPlug {
public:
    // linkPath must lie in a folder the program may write; nothing is made before Plug.
    SimPortPlug(std::shared_ptr<SimBoard> board, std::string linkPath, SimSerialPty::Options options = {});
    ~SimPortPlug();
    SimPortPlug(const SimPortPlug&) = delete;
    SimPortPlug& operator=(const SimPortPlug&) = delete;

    // A new terminal with the board on it, reached through the link; false (still pulled) when the
    // terminal or the link cannot be made, or when it is plugged already.
    bool Plug();
    // The line hangs up, as a pulled adapter's does, and the link goes; nothing when pulled already.
    void Pull();
    bool Plugged() const { return m_pty != nullptr; }

    const std::string& LinkPath() const { return m_linkPath; }
    const std::shared_ptr<SimBoard>& Board() const { return m_board; }

private:
    std::shared_ptr<SimBoard> m_board;
    std::string m_linkPath;
    SimSerialPty::Options m_options;
    std::unique_ptr<SimSerialPty> m_pty;
};
