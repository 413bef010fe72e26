#include "debug/HidSessionLink.h"

#include <chrono>

namespace {

constexpr auto kPollPause = std::chrono::milliseconds(5);
// The controller needs the bus quiet for a moment around a channel switch.
constexpr auto kChannelSwitchPause = std::chrono::milliseconds(30);

} // namespace

HidSessionLink::HidSessionLink(std::shared_ptr<HidBackend> backend, SampleFeed& feed, StatusSink& status,
                               LostReceiver onLost)
    : m_bridge(std::move(backend)), m_feed(feed), m_status(status), m_onLost(std::move(onLost)),
      m_controller(*this, status)
{
}

HidSessionLink::~HidSessionLink()
{
    StopPolling();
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

bool HidSessionLink::Start()
{
    m_clock.Restart();
    return StartPolling();
}

bool HidSessionLink::SelectChannel(int32_t channel)
{
    StopPolling();
    std::this_thread::sleep_for(kChannelSwitchPause);
    if (!SetChannel(channel))
        return false;
    std::this_thread::sleep_for(kChannelSwitchPause);
    StartPolling();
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
    m_feed.Publish(record);
    return result;
}

bool HidSessionLink::StartPolling()
{
    if (m_pollThread.joinable())
        return false;
    m_pollStopRequested = false;
    m_pollThread = std::thread(&HidSessionLink::Poll, this);
    return true;
}

void HidSessionLink::StopPolling()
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
        std::this_thread::sleep_for(kPollPause);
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
