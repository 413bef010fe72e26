#pragma once
// Frames of the serial line: header 0x55 0x56, total length, command or type, little-endian words.
#include <cstddef>
#include <cstdint>

struct SerialFrame {
    uint8_t head1 = 0x55;
    uint8_t head2 = 0x56;
    uint8_t length = 4;
    uint8_t command = 0;
    uint16_t word1 = 0;
    uint16_t word2 = 0;
    uint16_t word3 = 0;
};

constexpr size_t kMaxFrameBytes = 16;

// Writes the first frame.length bytes of the frame (bounded at 16) into out; returns that count.
size_t EncodeSerialFrame(const SerialFrame& frame, uint8_t (&out)[kMaxFrameBytes]);

// Host-to-device frames.
SerialFrame MakeStartFrame();
SerialFrame MakeStopFrame();
SerialFrame MakeSelectChannelFrame(uint16_t channelIndex);
SerialFrame MakeChannelParamFrame(uint16_t channelIndex, uint16_t mapping, uint16_t threshold);
SerialFrame MakeParamDoneFrame();

// Device-to-host frames as the host decodes them.
struct ChannelSettingsFrame {
    uint16_t channelIndex = 0;
    uint16_t mapping = 0;
    uint16_t threshold = 0;
};
struct ChannelCountFrame {
    int8_t count = 0;
};
struct SampleFrame {
    uint16_t channelIndex = 0;
    int16_t sample = 0;
    uint16_t touchMask = 0;
};

class DeviceFrameHandler {
public:
    virtual ~DeviceFrameHandler() = default;
    virtual void OnChannelSettings(const ChannelSettingsFrame& frame) = 0;
    virtual void OnChannelCount(const ChannelCountFrame& frame) = 0;
    virtual void OnSample(const SampleFrame& frame) = 0;
};

// Finds device frames in the chunks the serial reader delivers. A frame cut at the end of one chunk
// is kept (at most one frame's bytes) and decoded when its tail arrives with the next chunk.
class SerialFrameRecognizer {
public:
    void Feed(const uint8_t* data, size_t size, DeviceFrameHandler& handler);
    void Reset();
    size_t CarriedBytes() const { return m_carriedSize; }

private:
    uint8_t m_carried[kMaxFrameBytes] = {};
    size_t m_carriedSize = 0;
};
