#include "debug/HidSessionLink.h"

#include "device/BridgeList.h"

#include <chrono>

namespace {

constexpr auto kPollPause = std::chrono::milliseconds(5);
// The controller needs the bus quiet for a moment around a channel switch.
constexpr auto kChannelSwitchPause = std::chrono::milliseconds(30);
// The controller takes a parameter read or write only a moment after the command before it.
constexpr auto kTableStepPause = std::chrono::milliseconds(20);

} // namespace

HidSessionLink::HidSessionLink(std::shared_ptr<HidBackend> backend, SampleFeed& feed, StatusSink& status,
                               LostReceiver onLost)
    : m_bridge(std::move(backend)), m_feed(feed), m_status(status), m_onLost(std::move(onLost)),
      m_controller(*this, status)
{
}

void HidSessionLink::SetPacer(Pacer& pacer)
{
    m_pacer = &pacer;
    m_controller.SetPacer(pacer);
}

HidSessionLink::~HidSessionLink()
{
    StopPollThread();
}

std::vector<DeviceIdentity> HidSessionLink::DevicesPresent()
{
    std::vector<DeviceIdentity> present;
    for (const HidDeviceInfo& bridge : Bridges())
        present.push_back(IdentityOf(bridge));
    return present;
}

std::optional<DeviceIdentity> HidSessionLink::ChosenDevice()
{
    // Discovery binds the first listed bridge that the choice names.
    const std::string choice = m_bridge.BridgeChoice();
    for (const HidDeviceInfo& bridge : Bridges()) {
        if (BridgeMatches(bridge, choice))
            return IdentityOf(bridge);
    }
    return std::nullopt;
}

bool HidSessionLink::GetChannel(int8_t& channelCount, int32_t& currentChannel)
{
    if (!m_controller.GetChannel(channelCount, currentChannel))
        return false;
    m_channel = currentChannel;
    return true;
}

bool HidSessionLink::SetChannel(int32_t channel)
{
    if (!m_controller.SetChannel(channel))
        return false;
    m_channel = channel;
    return true;
}

bool HidSessionLink::Enter()
{
    if (!m_controller.EnterDebug())
        return false;
    m_entered = true;
    return true;
}

bool HidSessionLink::Leave()
{
    StopPollThread();
    const bool told = m_controller.ExitDebug();
    Close();
    return told;
}

void HidSessionLink::Close()
{
    m_streaming = false;
    StopPollThread();
    CloseHid();
    m_entered = false;
}

TableRead HidSessionLink::ReadTable(BoardTable& table)
{
    if (!GetChannel(table.count, table.current))
        return TableRead::NoCount;
    // Read twice: the second answer is the one kept.
    if (!m_controller.GetParameter(table.count, table.mapping, table.threshold))
        return TableRead::NoParameters;
    m_pacer->Pause(kTableStepPause);
    if (!m_controller.GetParameter(table.count, table.mapping, table.threshold))
        return TableRead::NoParameters;
    return TableRead::Read;
}

bool HidSessionLink::WriteTable(const BoardTable& table, const WriteTaken& taken)
{
    // Written twice; the second write decides.
    bool accepted = false;
    for (const bool last : {false, true}) {
        m_pacer->Pause(kTableStepPause);
        accepted = m_controller.SetParameter1(table.count, table.mapping, table.threshold);
        if (accepted && taken)
            taken(last);
    }
    return accepted;
}

bool HidSessionLink::ApplyTable(const BoardTable& table, const WriteTaken& taken)
{
    m_pacer->Pause(kTableStepPause);
    // A board that did not enter debug mode is not told to leave it.
    if (!Enter())
        return false;
    const bool written = WriteTable(table, taken);
    return Leave() && written;
}

bool HidSessionLink::Start()
{
    m_clock.Restart();
    return Resume();
}

bool HidSessionLink::Resume()
{
    // The poll reads with the handles of the last discovery: bind afresh for it.
    EnsureHidOpen();
    m_streaming = true;
    return StartPollThread();
}

void HidSessionLink::Stop()
{
    m_streaming = false;
    StopPollThread();
}

bool HidSessionLink::SelectChannel(int32_t channel)
{
    StopPollThread();
    m_pacer->Pause(kChannelSwitchPause);
    if (!SetChannel(channel))
        return false;
    m_pacer->Pause(kChannelSwitchPause);
    // Samples stamped after a session's end would mix into the next session and its recording.
    if (m_streaming)
        StartPollThread();
    return true;
}

ReadResult HidSessionLink::ReadSample()
{
    SampleRecord record;
    const ReadResult result = m_controller.ReadSampleQuietly(record.touchMask, record.sample);
    if (result != ReadResult::Data)
        return result;
    record.timeMs = m_clock.ElapsedMs();
    record.channel = m_channel;
    record.source = SampleSource::Bridge;
    m_feed.Publish(record);
    return result;
}

bool HidSessionLink::StartPollThread()
{
    if (m_pollThread.joinable())
        return false;
    m_pollStopRequested = false;
    m_pollThread = std::thread(&HidSessionLink::Poll, this);
    return true;
}

void HidSessionLink::StopPollThread()
{
    if (!m_pollThread.joinable())
        return;
    m_pollStopRequested = true;
    m_pollThread.join();
}

void HidSessionLink::Poll()
{
    LinkWatch watch;
    while (!m_pollStopRequested) {
        m_pacer->Pause(kPollPause);
        switch (watch.Record(ReadSample(), LinkWatch::Clock::now())) {
        case LinkWatch::Verdict::FirstFailure:
            // Quiet polls: one message for a run of failures, not one every 5 ms.
            m_status.ReportFailure({FailedStep::ReadSample});
            break;
        case LinkWatch::Verdict::Lost:
            // The owner ends the session and joins this thread; nothing more to poll.
            if (m_onLost)
                m_onLost();
            return;
        case LinkWatch::Verdict::Alive:
        case LinkWatch::Verdict::Failing:
            break;
        }
    }
}

bool HidSessionLink::DeviceRead(uint8_t opcode, uint16_t argument, uint32_t address, uint16_t length,
                                uint8_t* data, uint8_t auxByte, uint32_t auxWord)
{
    return m_bridge.ReadCommand(opcode, argument, address, length, data, auxByte, auxWord);
}

bool HidSessionLink::DeviceWrite(uint8_t opcode, uint16_t argument, uint32_t address, uint16_t length,
                                 const uint8_t* data, uint8_t auxByte, uint32_t auxWord)
{
    return m_bridge.WriteCommand(opcode, argument, address, length, data, auxByte, auxWord);
}

ReadResult HidSessionLink::DeviceReadResult(uint8_t opcode, uint16_t argument, uint32_t address,
                                            uint16_t length, uint8_t* data, uint8_t auxByte, uint32_t auxWord)
{
    return m_bridge.ReadCommandResult(opcode, argument, address, length, data, auxByte, auxWord);
}
