#pragma once
// The board a command talks to: the HID bridge, a serial port, or the simulated board on either
// link (for a simulated serial board, a pseudo-terminal opened with the real serial code).
#include "cli/Board.h"
#include "cli/CliOptions.h"
#include "device/HidBackend.h"
#include "sim/SimPullSchedule.h"
#include "sim/SimSerialPty.h"

#include <memory>

class Connection {
public:
    // Null when the simulated board cannot be started (reported).
    static std::unique_ptr<Connection> Open(const LinkOptions& link, Reporter& reporter);

    // Writes the simulated board's sent log where --sim-sent-log asked.
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Board& Target() { return *m_board; }

private:
    Connection() = default;
    // The board whose sent samples are kept for --sim-sent-log, from now on.
    void KeepSentLog(std::shared_ptr<SimBoard> board, const std::string& path);

    std::shared_ptr<SimBoard> m_loggedBoard;
    std::string m_sentLogPath;
    Reporter* m_reporter = nullptr;
    std::unique_ptr<SimSerialPty> m_pty;
    std::unique_ptr<SimPullSchedule> m_pull;
    std::unique_ptr<Board> m_board;  // after the pty: closed before the board's line goes
};

// A simulated board with the faults switched on.
std::shared_ptr<SimBoard> MakeSimBoard(const std::vector<SimFault>& faults);
// The simulated HID link of --sim: one bridge, or two with --sim-second-bridge; firstBoard, where
// given, receives the first bridge's board.
std::shared_ptr<HidBackend> MakeSimHidLink(const LinkOptions& link, std::shared_ptr<SimBoard>* firstBoard = nullptr);
