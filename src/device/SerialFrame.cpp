#include "device/SerialFrame.h"

#include <algorithm>

namespace {

constexpr uint8_t kHead1 = 0x55;
constexpr uint8_t kHead2 = 0x56;

constexpr uint8_t kTypeChannelSettings = 5;
constexpr uint8_t kTypeChannelCount = 6;
constexpr uint8_t kTypeSample = 7;

// Header, length byte, type byte: the type is known once four bytes are in.
constexpr size_t kTypeOffset = 3;

void PutWord(uint8_t* out, uint16_t value)
{
    out[0] = static_cast<uint8_t>(value & 0xFF);
    out[1] = static_cast<uint8_t>(value >> 8);
}

SerialFrame MakeFrame(uint8_t length, uint8_t command, uint16_t word1 = 0, uint16_t word2 = 0,
                      uint16_t word3 = 0)
{
    SerialFrame frame;
    frame.length = length;
    frame.command = command;
    frame.word1 = word1;
    frame.word2 = word2;
    frame.word3 = word3;
    return frame;
}

// The size a device frame of this type takes; 0 for a type the host does not know. The length
// byte on the wire is not trusted: the type alone fixes the size.
size_t DeviceFrameSize(uint8_t type)
{
    switch (type) {
    case kTypeChannelSettings:
    case kTypeSample:
        return 10;
    case kTypeChannelCount:
        return 6;
    default:
        return 0;
    }
}

// The bytes still carried from the last chunk followed by the new chunk, read as one stream.
class JoinedBytes {
public:
    JoinedBytes(const uint8_t* carried, size_t carriedSize, const uint8_t* data, size_t size)
        : m_carried(carried), m_carriedSize(carriedSize), m_data(data), m_size(size)
    {
    }

    size_t Size() const { return m_carriedSize + m_size; }
    uint8_t operator[](size_t i) const
    {
        return i < m_carriedSize ? m_carried[i] : m_data[i - m_carriedSize];
    }
    uint16_t Word(size_t i) const
    {
        return static_cast<uint16_t>((*this)[i] | ((*this)[i + 1] << 8));
    }

private:
    const uint8_t* m_carried;
    size_t m_carriedSize;
    const uint8_t* m_data;
    size_t m_size;
};

void Dispatch(const JoinedBytes& bytes, size_t pos, uint8_t type, DeviceFrameHandler& handler)
{
    switch (type) {
    case kTypeChannelSettings:
        handler.OnChannelSettings({bytes.Word(pos + 4), bytes.Word(pos + 6), bytes.Word(pos + 8)});
        break;
    case kTypeChannelCount:
        handler.OnChannelCount({static_cast<int8_t>(bytes[pos + 4])});
        break;
    case kTypeSample:
        handler.OnSample({bytes.Word(pos + 4), static_cast<int16_t>(bytes.Word(pos + 6)),
                          bytes.Word(pos + 8)});
        break;
    default:
        break;
    }
}

} // namespace

size_t EncodeSerialFrame(const SerialFrame& frame, uint8_t (&out)[kMaxFrameBytes])
{
    uint8_t bytes[kMaxFrameBytes] = {};
    bytes[0] = frame.head1;
    bytes[1] = frame.head2;
    bytes[2] = frame.length;
    bytes[3] = frame.command;
    PutWord(bytes + 4, frame.word1);
    PutWord(bytes + 6, frame.word2);
    PutWord(bytes + 8, frame.word3);

    const size_t count = std::min<size_t>(frame.length, kMaxFrameBytes);
    std::copy(bytes, bytes + count, out);
    return count;
}

SerialFrame MakeStartFrame()
{
    return MakeFrame(6, 0, 0);
}

SerialFrame MakeStopFrame()
{
    return MakeFrame(4, 1);
}

SerialFrame MakeSelectChannelFrame(uint16_t channelIndex)
{
    return MakeFrame(6, 2, channelIndex);
}

SerialFrame MakeChannelParamFrame(uint16_t channelIndex, uint16_t mapping, uint16_t threshold)
{
    return MakeFrame(10, 3, channelIndex, mapping, threshold);
}

SerialFrame MakeParamDoneFrame()
{
    return MakeFrame(4, 4);
}

void SerialFrameRecognizer::Feed(const uint8_t* data, size_t size, DeviceFrameHandler& handler)
{
    const JoinedBytes bytes(m_carried, m_carriedSize, data, size);
    const size_t total = bytes.Size();
    size_t pos = 0;

    while (pos < total) {
        const size_t left = total - pos;
        if (bytes[pos] != kHead1 || (left >= 2 && bytes[pos + 1] != kHead2)) {
            ++pos;
            continue;
        }
        // A header (or its first byte) too near the end to judge: wait for the next chunk.
        if (left <= kTypeOffset)
            break;
        const uint8_t type = bytes[pos + kTypeOffset];
        const size_t frameSize = DeviceFrameSize(type);
        if (frameSize == 0) {
            ++pos;
            continue;
        }
        if (left < frameSize)
            break;
        Dispatch(bytes, pos, type, handler);
        pos += frameSize;
    }

    // What is left is the beginning of one frame, shorter than the largest frame. It may overlap
    // the carried bytes themselves, so it goes through a copy.
    uint8_t tail[kMaxFrameBytes];
    const size_t tailSize = total - pos;
    for (size_t i = 0; i < tailSize; ++i)
        tail[i] = bytes[pos + i];
    std::copy(tail, tail + tailSize, m_carried);
    m_carriedSize = tailSize;
}

void SerialFrameRecognizer::Reset()
{
    m_carriedSize = 0;
}
