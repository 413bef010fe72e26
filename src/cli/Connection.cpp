/*
 * Builds the board a command talks to from its link options, on a HID bridge or a serial line,
 * real or simulated. Open chooses by link kind; the simulated kinds first make a simulated board
 * with its faults and key presses, then put it behind the same HidBoard or SerialBoard class that
 * the real links use. A simulated board can keep a log of the samples it sent, begun in Open and
 * written to its file by the destructor, so the log file is there only once the connection is
 * gone.
 */
#include "cli/Connection.h"

#include "cli/HidBoard.h"
#include "cli/SerialBoard.h"
#include "sim/SimHidBackend.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

std::shared_ptr<SimBoard> MakeSimBoard(const std::vector<SimFault>& faults)
{
    auto board = std::make_shared<SimBoard>();
    for (SimFault fault : faults)
        board->Faults().Set(fault, true);
    return board;
}

namespace {

// The simulated board of a link: its faults, late replies, held keys and its own touches.
std::shared_ptr<SimBoard> MakeLinkSimBoard(const LinkOptions& link)
{
    std::shared_ptr<SimBoard> board = MakeSimBoard(link.faults);
    board->SetOwnTouches(link.ownTouches);
    board->Faults().SetLateSampleReplies(link.lateEvery, link.lateMs);
    for (const SimKeyPress& press : link.presses)
        ApplySimKeyPress(*board, press);
    return board;
}

// The second simulated bridge's board has 6 channels, so a script sees which bridge answered.
constexpr int kSecondSimBoardChannels = 6;

} // namespace

std::shared_ptr<HidBackend> MakeSimHidLink(const LinkOptions& link, std::shared_ptr<SimBoard>* firstBoard)
{
    SimHidBackend::Options options;
    if (link.secondSimBridge) {
        // Made from the same link options as the first board, so both have the same faults and key
        // presses and differ only in the channel count.
        options.secondBoard = MakeLinkSimBoard(link);
        options.secondBoard->SetChannelCount(kSecondSimBoardChannels);
    }
    std::shared_ptr<SimBoard> first = MakeLinkSimBoard(link);
    // The caller gets a share in the very board the backend uses, so it can log it or act on it
    // while the link runs.
    if (firstBoard != nullptr)
        *firstBoard = first;
    return std::make_shared<SimHidBackend>(first, options);
}

Connection::~Connection()
{
    // Set only by KeepSentLog with a path that is not empty, so real links and runs without a log
    // stop here.
    if (!m_loggedBoard)
        return;
    SimSentLog& log = m_loggedBoard->SentLog();
    log.End();
    std::FILE* file = std::fopen(m_sentLogPath.c_str(), "w");
    // Carries the outcome from opening to closing: the first failure ends the rows, yet an opened
    // file is still closed below.
    bool written = file != nullptr;
    for (const SimSentSample& sample : log.Samples()) {
        if (!written)
            break;
        // The channel counted from 1, as in the stream's CSV.
        written = std::fprintf(file, "%d,%d,%u\n", sample.channel + 1, sample.sample, unsigned(sample.touchMask)) > 0;
    }
    // Rows may still sit in the C library's buffer, so a full disk can show up only at the close.
    if (file != nullptr && std::fclose(file) != 0)
        written = false;
    if (!written)
        m_reporter->Warn("cannot write the sent log " + m_sentLogPath + ": " + std::strerror(errno));
}

void Connection::KeepSentLog(std::shared_ptr<SimBoard> board, const std::string& path)
{
    if (path.empty())
        return;
    m_loggedBoard = std::move(board);
    m_sentLogPath = path;
    m_loggedBoard->SentLog().Begin();
}

std::unique_ptr<Connection> Connection::Open(const LinkOptions& link, Reporter& reporter)
{
    std::unique_ptr<Connection> connection(new Connection);
    // Kept as a plain pointer for the destructor's warning, so the reporter must outlive the
    // connection.
    connection->m_reporter = &reporter;
    switch (link.kind) {
    case LinkKind::Usb:
        connection->m_board = std::make_unique<HidBoard>(MakeSystemHidBackend(), link.bridge, reporter);
        break;
    case LinkKind::Sim: {
        // Filled by MakeSimHidLink while the HidBoard is being made; the log and the pull schedule
        // then work on the first bridge's board, never on the second one.
        std::shared_ptr<SimBoard> first;
        connection->m_board = std::make_unique<HidBoard>(MakeSimHidLink(link, &first), link.bridge, reporter);
        connection->KeepSentLog(first, link.sentLogPath);
        if (link.pull)
            connection->m_pull = std::make_unique<SimPullSchedule>(first, *link.pull);
        break;
    }
    case LinkKind::Serial:
        connection->m_board = std::make_unique<SerialBoard>(link.port, link.baud, reporter);
        break;
    case LinkKind::SimSerial: {
        connection->m_pty = std::make_unique<SimSerialPty>();
        const std::shared_ptr<SimBoard> board = MakeLinkSimBoard(link);
        connection->KeepSentLog(board, link.sentLogPath);
        // The pseudo-terminal has to run before SlavePath is handed to the serial board. Returning
        // null here destroys the connection, so a sent log that was asked for is still written.
        if (!connection->m_pty->Start(board)) {
            reporter.Fail(ExitCode::Device, "cannot start the simulated board on a pseudo-terminal");
            return nullptr;
        }
        connection->m_board = std::make_unique<SerialBoard>(connection->m_pty->SlavePath(), link.baud, reporter);
        break;
    }
    case LinkKind::None:
        return nullptr;
    }
    return connection;
}
