#pragma once
// The commands the touch controller understands over the HID bridge: what each sends, how its reply
// is read into the channel model, and the words shown when it fails. Window-free, so the window and
// the command-line tool share it.
#include "debug/Pacer.h"
#include "device/ReadResult.h"

#include <array>
#include <cstdint>
#include <string>

constexpr int kChannelRows = 10;      // rows of the window, channels the block can carry
constexpr int kChannelTableSize = 20; // entries of the mapping and threshold arrays
constexpr uint32_t kParameterAddress = 0x300E;
constexpr int kMinThreshold = 30;
constexpr int kMaxThreshold = 255;

using ChannelValues = std::array<int32_t, kChannelTableSize>;

// One exchange of the HID bridge (seven arguments: opcode, argument, address, length, data,
// auxByte, auxWord), true when it succeeded.
class CommandLink {
public:
    virtual ~CommandLink() = default;
    virtual bool DeviceRead(uint8_t opcode, uint16_t argument, uint32_t address, uint16_t length,
                            uint8_t* data, uint8_t auxByte, uint32_t auxWord) = 0;
    virtual bool DeviceWrite(uint8_t opcode, uint16_t argument, uint32_t address, uint16_t length,
                             const uint8_t* data, uint8_t auxByte, uint32_t auxWord) = 0;
    // The read with its three outcomes; a link that cannot tell a gone device from a silent one
    // reports every failure as a time-out.
    virtual ReadResult DeviceReadResult(uint8_t opcode, uint16_t argument, uint32_t address, uint16_t length,
                                        uint8_t* data, uint8_t auxByte, uint32_t auxWord)
    {
        return DeviceRead(opcode, argument, address, length, data, auxByte, auxWord) ? ReadResult::Data
                                                                                     : ReadResult::TimedOut;
    }
};

// A failed controller step as a code with its arguments; the words are chosen where it is shown.
enum class FailedStep {
    EnterDebug,
    ExitDebug,
    GetChannel,
    GetParameter,
    SetChannel,
    SetParameter1,
    ReadSample,
    ThresholdRange,  // of channel (1-based): outside 30..255
    // Of the links rather than the controller.
    OpenPort,    // the serial port could not be opened
    BridgeLost,  // the bridge went mid-session
    PortLost,    // the serial port hung up mid-session
};
struct CommandFailure {
    FailedStep step = FailedStep::EnterDebug;
    unsigned statusCode = 0;  // the board's status byte; 0 when the exchange itself failed
    bool lineBreak = false;   // the status variant puts the sentence on a line of its own
    int channel = 0;
};

// The whole message in the controller's own words (English, the range message in Chinese).
std::string DescribeFailure(const CommandFailure& failure);

// Where a failed command or link step goes; each receiver words the code its own way.
class StatusSink {
public:
    virtual ~StatusSink() = default;
    virtual void ReportFailure(const CommandFailure& failure) = 0;
};

// " Error Code: 07. Enter the debug failed." and the variant with a line break before the sentence.
std::string FormatCommandError(unsigned code, const char* failureText, bool lineBreak = false);
// "通道2 : 触发阈值参数错误，请检查数值范围: 30~250！"
std::string FormatThresholdRangeError(int channelNumber);
class TouchController {
public:
    TouchController(CommandLink& link, StatusSink& status);
    // Who keeps the pauses the controller needs after entering debug mode and a channel switch.
    void SetPacer(Pacer& pacer) { m_pacer = &pacer; }

    bool EnterDebug();
    bool ExitDebug();
    // Count capped at 10; current channel 1-based.
    bool GetChannel(int8_t& channelCount, int32_t& currentChannel);
    // The count byte of the last GetChannel reply, before the cap.
    uint8_t ReportedChannelCount() const { return m_reportedChannelCount; }
    bool GetParameter(int8_t channelCount, ChannelValues& channelMap, ChannelValues& threshold);
    bool SetChannel(int32_t currentChannel);
    bool SetParameter1(int8_t channelCount, const ChannelValues& channelMap,
                       const ChannelValues& threshold);
    bool ReadSample(uint16_t& touchMask, int16_t& sample);
    // The same read without a message: a poll loop decides which of its failures are shown.
    ReadResult ReadSampleQuietly(uint16_t& touchMask, int16_t& sample);

private:
    CommandLink& m_link;
    StatusSink& m_status;
    Pacer* m_pacer = &SleepingPacer();
    uint8_t m_reportedChannelCount = 0;
};
