#include "cli/Connection.h"

#include "cli/HidBoard.h"
#include "cli/SerialBoard.h"
#include "sim/SimHidBackend.h"

std::shared_ptr<SimBoard> MakeSimBoard(const std::vector<SimFault>& faults)
{
    auto board = std::make_shared<SimBoard>();
    for (SimFault fault : faults)
        board->Faults().Set(fault, true);
    return board;
}

namespace {

// The simulated board of a link: its faults, its held keys and its own touches.
std::shared_ptr<SimBoard> MakeLinkSimBoard(const LinkOptions& link)
{
    std::shared_ptr<SimBoard> board = MakeSimBoard(link.faults);
    board->SetOwnTouches(link.ownTouches);
    for (const SimKeyPress& press : link.presses)
        board->PressKey(press.key, press.fromMs);
    return board;
}

// The second simulated bridge's board has 6 channels, so a script sees which bridge answered.
constexpr int kSecondSimBoardChannels = 6;

} // namespace

std::shared_ptr<HidBackend> MakeSimHidLink(const LinkOptions& link, std::shared_ptr<SimBoard>* firstBoard)
{
    SimHidBackend::Options options;
    if (link.secondSimBridge) {
        options.secondBoard = MakeLinkSimBoard(link);
        options.secondBoard->SetChannelCount(kSecondSimBoardChannels);
    }
    std::shared_ptr<SimBoard> first = MakeLinkSimBoard(link);
    if (firstBoard != nullptr)
        *firstBoard = first;
    return std::make_shared<SimHidBackend>(first, options);
}

std::unique_ptr<Connection> Connection::Open(const LinkOptions& link, Reporter& reporter)
{
    std::unique_ptr<Connection> connection(new Connection);
    switch (link.kind) {
    case LinkKind::Usb:
        connection->m_board = std::make_unique<HidBoard>(MakeSystemHidBackend(), link.bridge, reporter);
        break;
    case LinkKind::Sim: {
        std::shared_ptr<SimBoard> first;
        connection->m_board = std::make_unique<HidBoard>(MakeSimHidLink(link, &first), link.bridge, reporter);
        if (link.pull)
            connection->m_pull = std::make_unique<SimPullSchedule>(first, *link.pull);
        break;
    }
    case LinkKind::Serial:
        connection->m_board = std::make_unique<SerialBoard>(link.port, link.baud, reporter);
        break;
    case LinkKind::SimSerial:
        connection->m_pty = std::make_unique<SimSerialPty>();
        if (!connection->m_pty->Start(MakeLinkSimBoard(link))) {
            reporter.Fail(ExitCode::Device, "cannot start the simulated board on a pseudo-terminal");
            return nullptr;
        }
        connection->m_board = std::make_unique<SerialBoard>(connection->m_pty->SlavePath(), link.baud, reporter);
        break;
    case LinkKind::None:
        return nullptr;
    }
    return connection;
}
