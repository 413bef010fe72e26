#include "debug/TouchController.h"

#include "params/ChannelTableCheck.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr uint8_t kOpSetParameter1 = 0x60;
constexpr uint8_t kOpSetChannel = 0x61;
constexpr uint8_t kOpReadSample = 0x62;
constexpr uint8_t kOpGetChannel = 0x63;
constexpr uint8_t kOpEnterDebug = 0x64;
constexpr uint8_t kOpExitDebug = 0x65;
constexpr uint8_t kOpGetParameter = 0x66;
constexpr uint8_t kOpReadStatus = 0x47;

constexpr uint8_t kSignature0 = 0x55;
constexpr uint8_t kSignature1 = 0x56;

// Bytes of one channel in the parameter block: mapping, then threshold.
constexpr int kBytesPerChannel = 2;
constexpr int kParameterBlockSize = kChannelRows * kBytesPerChannel;

// The controller needs these pauses before it takes the next command.
constexpr auto kAfterEnterDebug = std::chrono::milliseconds(50);
constexpr auto kAfterSetChannel = std::chrono::milliseconds(30);

// The block holds ten pairs; a larger or negative count must not reach past it.
int BlockChannels(int channelCount)
{
    return std::clamp(channelCount, 0, kChannelRows);
}

// The sentence of a step, as in " Error Code: 00. Enter the debug failed."
const char* FailedStepText(FailedStep step)
{
    switch (step) {
    case FailedStep::EnterDebug:
        return " Enter the debug failed.";
    case FailedStep::ExitDebug:
        return " Exit the debug failed.";
    case FailedStep::GetChannel:
        return " Get the channel failed.";
    case FailedStep::GetParameter:
        return " Get the Parameter failed.";
    // A failed sample read is reported with the channel-change text.
    case FailedStep::SetChannel:
    case FailedStep::ReadSample:
        return " Set the channel failed.";
    case FailedStep::SetParameter1:
        return " Set the parameter 1 failed.";
    case FailedStep::ThresholdRange:
    case FailedStep::OpenPort:
    case FailedStep::BridgeLost:
    case FailedStep::PortLost:
        break;
    }
    return "";
}

} // namespace

std::string FormatCommandError(unsigned code, const char* failureText, bool lineBreak)
{
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, " Error Code: %02u.", code);
    std::string text(prefix);
    if (lineBreak)
        text += '\n';
    text += failureText;
    return text;
}

std::string FormatThresholdRangeError(int channelNumber)
{
    return "通道" + std::to_string(channelNumber) + " : 触发阈值参数错误，请检查数值范围: 30~250！";
}

std::string DescribeFailure(const CommandFailure& failure)
{
    // The link's own failures carry no code of the board.
    switch (failure.step) {
    case FailedStep::ThresholdRange:
        return FormatThresholdRangeError(failure.channel);
    case FailedStep::OpenPort:
        return "cannot open the serial port";
    case FailedStep::BridgeLost:
        return "the HID bridge is gone";
    case FailedStep::PortLost:
        return "the serial port is gone";
    default:
        break;
    }
    return FormatCommandError(failure.statusCode, FailedStepText(failure.step), failure.lineBreak);
}

TouchController::TouchController(CommandLink& link, StatusSink& status)
    : m_link(link), m_status(status)
{
}

bool TouchController::EnterDebug()
{
    uint8_t buffer[2] = {};
    if (!m_link.DeviceWrite(kOpEnterDebug, 0, 0, sizeof buffer, buffer, 0, 0)) {
        m_status.ReportFailure({FailedStep::EnterDebug});
        return false;
    }
    // A board that is silent or answers late gives no status: as much a refusal as a bad one.
    if (!m_link.DeviceRead(kOpReadStatus, 0, 0, sizeof buffer, buffer, 0, 0)) {
        m_status.ReportFailure({FailedStep::EnterDebug});
        return false;
    }
    if (buffer[0] != 0) {
        m_status.ReportFailure({FailedStep::EnterDebug, buffer[0], true});
        return false;
    }
    m_pacer->Pause(kAfterEnterDebug);
    return true;
}

bool TouchController::ExitDebug()
{
    const uint8_t payload[2] = {};
    if (!m_link.DeviceWrite(kOpExitDebug, 0, 0, sizeof payload, payload, 0, 0)) {
        m_status.ReportFailure({FailedStep::ExitDebug});
        return false;
    }
    return true;
}

bool TouchController::GetChannel(int8_t& channelCount, int32_t& currentChannel)
{
    uint8_t reply[6] = {};
    if (!m_link.DeviceRead(kOpGetChannel, 0, 0, 4, reply, 0, 0)) {
        m_status.ReportFailure({FailedStep::GetChannel});
        return false;
    }
    if (reply[0] != kSignature0 || reply[1] != kSignature1) {
        // Not the touch controller's answer: nothing in it can be trusted.
        channelCount = 0;
        m_status.ReportFailure({FailedStep::GetChannel});
        return false;
    }
    m_reportedChannelCount = reply[2];
    // The window, the block and the payload carry ten channels; a board claiming more gets ten.
    channelCount = static_cast<int8_t>(std::min<int>(reply[2], kChannelRows));
    currentChannel = reply[3] + 1;
    return true;
}

bool TouchController::GetParameter(int8_t channelCount, ChannelValues& channelMap,
                                   ChannelValues& threshold)
{
    const int count = BlockChannels(channelCount);
    uint8_t reply[kParameterBlockSize] = {};
    if (!m_link.DeviceRead(kOpGetParameter, 0, kParameterAddress,
                           static_cast<uint16_t>(count * kBytesPerChannel), reply, 0, 0)) {
        m_status.ReportFailure({FailedStep::GetParameter});
        return false;
    }
    for (int i = 0; i < count; ++i) {
        channelMap[i] = reply[kBytesPerChannel * i];
        threshold[i] = reply[kBytesPerChannel * i + 1];
    }
    return true;
}

bool TouchController::SetChannel(int32_t currentChannel)
{
    const uint8_t payload[2] = {};
    // The controller counts channels from 0; the index travels in the argument field.
    const auto index = static_cast<uint16_t>(currentChannel - 1);
    if (!m_link.DeviceWrite(kOpSetChannel, index, 0, sizeof payload, payload, 0, 0)) {
        m_status.ReportFailure({FailedStep::SetChannel});
        return false;
    }
    m_pacer->Pause(kAfterSetChannel);
    return true;
}

bool TouchController::SetParameter1(int8_t channelCount, const ChannelValues& channelMap,
                                    const ChannelValues& threshold)
{
    const int count = BlockChannels(channelCount);
    const TableCheck check = CheckChannelTable(TableUse::Apply, count, channelMap, threshold);
    if (!check.Passed()) {
        m_status.ReportFailure({FailedStep::ThresholdRange, 0, false, check.channel + 1});
        return false;
    }
    // The firmware keeps one byte for each value.
    uint8_t payload[kParameterBlockSize] = {};
    for (int i = 0; i < count; ++i) {
        payload[kBytesPerChannel * i] = static_cast<uint8_t>(channelMap[i]);
        payload[kBytesPerChannel * i + 1] = static_cast<uint8_t>(threshold[i]);
    }
    if (!m_link.DeviceWrite(kOpSetParameter1, 0, kParameterAddress,
                            static_cast<uint16_t>(count * kBytesPerChannel), payload, 0, 0)) {
        m_status.ReportFailure({FailedStep::SetParameter1});
        return false;
    }
    return true;
}

bool TouchController::ReadSample(uint16_t& touchMask, int16_t& sample)
{
    if (ReadSampleQuietly(touchMask, sample) == ReadResult::Data)
        return true;
    m_status.ReportFailure({FailedStep::ReadSample});
    return false;
}

ReadResult TouchController::ReadSampleQuietly(uint16_t& touchMask, int16_t& sample)
{
    uint8_t reply[4] = {};
    const ReadResult result = m_link.DeviceReadResult(kOpReadSample, 0, 0, sizeof reply, reply, 0, 0);
    if (result != ReadResult::Data)
        return result;
    touchMask = static_cast<uint16_t>(reply[0] * 256 + reply[1]);
    sample = static_cast<int16_t>(static_cast<uint16_t>(reply[2] * 256 + reply[3]));
    return ReadResult::Data;
}
