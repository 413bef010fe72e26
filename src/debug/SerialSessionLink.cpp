#include "debug/SerialSessionLink.h"

#include "params/ChannelTableCheck.h"

#include <algorithm>
#include <chrono>

namespace {

// The reader is given time to let go of the line before the switch, and the board time to act on it.
constexpr auto kReaderStopPause = std::chrono::milliseconds(100);
constexpr auto kSelectFramePause = std::chrono::milliseconds(5);

} // namespace

SerialSessionLink::SerialSessionLink(SampleFeed& feed, StatusSink& status, Receivers receivers)
    : m_feed(feed), m_status(status), m_receivers(std::move(receivers))
{
    m_port.SetReceivers([this](const uint8_t* data, size_t size) { Feed(data, size); },
                        [this] {
                            if (m_receivers.onLost)
                                m_receivers.onLost();
                        });
}

SerialSessionLink::~SerialSessionLink()
{
    Close();
}

bool SerialSessionLink::Open(const std::string& device, int baud)
{
    return m_port.Open(device, baud, 'N', 8, 1);
}

void SerialSessionLink::SetPort(std::string device, int baud)
{
    m_device = std::move(device);
    m_baud = baud;
}

std::vector<DeviceIdentity> SerialSessionLink::DevicesPresent()
{
    std::vector<DeviceIdentity> present;
    for (const SerialPortInfo& port : m_ports())
        present.push_back(IdentityOf(port));
    return present;
}

std::optional<DeviceIdentity> SerialSessionLink::ChosenDevice()
{
    if (m_device.empty())
        return std::nullopt;
    return PortIdentity(m_ports(), m_device);
}

std::string SerialSessionLink::Description() const
{
    return "UART " + m_device + " " + std::to_string(m_baud);
}

bool SerialSessionLink::Enter()
{
    if (m_device.empty() || !Open(m_device, m_baud)) {
        m_status.ReportFailure({FailedStep::OpenPort});
        return false;
    }
    return true;
}

bool SerialSessionLink::Leave()
{
    // The stop frame went with Stop; closing the port tells the board nothing.
    Close();
    return true;
}

void SerialSessionLink::Close()
{
    CloseSerial();
}

void SerialSessionLink::CloseSerial()
{
    m_port.StopReader();
    m_port.Close();
}

void SerialSessionLink::StartReader()
{
    // Bytes carried from an earlier session belong to no frame of this one.
    m_recognizer.Reset();
    m_port.PurgeInput();
    m_port.StartReader();
}

bool SerialSessionLink::Send(const SerialFrame& frame)
{
    uint8_t bytes[kMaxFrameBytes];
    const size_t size = EncodeSerialFrame(frame, bytes);
    return m_port.Write(bytes, size);
}

bool SerialSessionLink::SendChannelParameters(int index, int32_t mapping, int32_t threshold)
{
    const bool sent = Send(MakeChannelParamFrame(static_cast<uint16_t>(index), static_cast<uint16_t>(mapping),
                                                 static_cast<uint16_t>(threshold)));
    m_pacer->Pause(kParamFramePause);
    return sent;
}

bool SerialSessionLink::WriteTable(const BoardTable& table, const WriteTaken&)
{
    return SendParametersUart(table);
}

bool SerialSessionLink::SendParametersUart(const BoardTable& table)
{
    // No frame confirms a write: taken is never told. The channels before a bad one go out; without
    // the done frame the board stores none of them.
    const TableCheck check = CheckChannelTable(TableUse::Apply, table.count, table.mapping, table.threshold);
    const int sendable = check.Passed() ? std::clamp<int>(table.count, 0, kChannelRows) : check.channel;
    bool sent = true;
    for (int i = 0; i < sendable && sent; ++i)
        sent = SendChannelParameters(i, table.mapping[i], table.threshold[i]);
    if (!check.Passed()) {
        m_status.ReportFailure({FailedStep::ThresholdRange, 0, false, check.channel + 1});
        return false;
    }
    return sent && Send(MakeParamDoneFrame());
}

bool SerialSessionLink::ApplyTable(const BoardTable& table, const WriteTaken& taken)
{
    // A port that would not open has said so; the table is still checked, so a bad one is named.
    const bool entered = Enter();
    const bool written = WriteTable(table, taken);
    Leave();
    return entered && written;
}

bool SerialSessionLink::Start()
{
    m_clock.Restart();
    return Resume();
}

bool SerialSessionLink::Resume()
{
    StartReader();
    return SendSerialStart();
}

void SerialSessionLink::Stop()
{
    SendSerialStop();
    m_port.StopReader();
}

bool SerialSessionLink::SendSerialStart()
{
    return Send(MakeStartFrame());
}

bool SerialSessionLink::SendSerialStop()
{
    // The port writes nothing once closed: the stop frame goes before the port is.
    return Send(MakeStopFrame());
}

bool SerialSessionLink::SelectChannel(int32_t channel)
{
    m_port.StopReader();
    m_pacer->Pause(kReaderStopPause);
    const bool sent = Send(MakeSelectChannelFrame(static_cast<uint16_t>(channel - 1)));
    m_pacer->Pause(kSelectFramePause);
    // Samples of the old channel still on the line would take the chart back to it.
    m_port.PurgeInput();
    m_recognizer.Reset();
    m_port.StartReader();
    return sent;
}

void SerialSessionLink::OnChannelSettings(const ChannelSettingsFrame& frame)
{
    if (m_receivers.onSettings)
        m_receivers.onSettings(frame);
}

void SerialSessionLink::OnChannelCount(const ChannelCountFrame& frame)
{
    if (m_receivers.onCount)
        m_receivers.onCount(frame);
}

void SerialSessionLink::OnSample(const SampleFrame& frame)
{
    SampleRecord record;
    record.timeMs = m_clock.ElapsedMs();
    record.channel = frame.channelIndex + 1;
    record.sample = frame.sample;
    record.touchMask = frame.touchMask;
    record.source = SampleSource::SerialPort;
    if (m_receivers.onStreamedChannel)
        m_receivers.onStreamedChannel(record.channel);
    m_feed.Publish(record);
}
