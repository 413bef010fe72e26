// Serial frames: the host frames byte for byte, recognition of device frames, and frames cut at
// chunk borders.
#include "device/SerialFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes each decoded frame as one line of text so that whole sequences compare at once.
class RecordingHandler : public DeviceFrameHandler {
public:
    // Kept in callback order, so a swapped, doubled or missing frame shows as a difference too.
    std::vector<std::string> frames;

    void OnChannelSettings(const ChannelSettingsFrame& f) override
    {
        frames.push_back("settings " + std::to_string(f.channelIndex) + " " +
                         std::to_string(f.mapping) + " " + std::to_string(f.threshold));
    }
    void OnChannelCount(const ChannelCountFrame& f) override
    {
        frames.push_back("count " + std::to_string(f.count));
    }
    void OnSample(const SampleFrame& f) override
    {
        frames.push_back("sample " + std::to_string(f.channelIndex) + " " +
                         std::to_string(f.sample) + " " + std::to_string(f.touchMask));
    }
};

// The cuts are ascending offsets no larger than the stream; a smaller offset after a larger one
// would make cut - start wrap around. Cuts {2, 5} on 8 bytes feed the ranges 0-2, 2-5 and 5-8.
std::vector<std::string> DecodeInChunks(const Bytes& bytes, const std::vector<size_t>& cuts)
{
    // One recognizer serves all chunks, because the start of a cut frame is carried inside it from
    // one Feed to the next.
    SerialFrameRecognizer recognizer;
    RecordingHandler handler;
    size_t start = 0;
    for (size_t cut : cuts) {
        recognizer.Feed(bytes.data() + start, cut - start, handler);
        start = cut;
    }
    // The rest behind the last cut; without cuts this is the whole stream.
    recognizer.Feed(bytes.data() + start, bytes.size() - start, handler);
    return handler.frames;
}

TEST(DeviceSerialFrameTest, HostFramesEncodeAsTheLineCarriesThem)
{
    struct Case {
        const char* name;
        SerialFrame frame;
        Bytes bytes;
    };
    // Each row reads 0x55 0x56, the length of the whole frame, the type, then 16-bit words with
    // the low byte first: index 0x0102 goes out as 02 01, threshold 50 as 32 00.
    const Case cases[] = {
        {"start", MakeStartFrame(), {0x55, 0x56, 0x06, 0x00, 0x00, 0x00}},
        {"stop", MakeStopFrame(), {0x55, 0x56, 0x04, 0x01}},
        {"select index 9", MakeSelectChannelFrame(9), {0x55, 0x56, 0x06, 0x02, 0x09, 0x00}},
        {"select index 0x0102", MakeSelectChannelFrame(0x0102), {0x55, 0x56, 0x06, 0x02, 0x02, 0x01}},
        {"param first channel, map 5, threshold 50", MakeChannelParamFrame(0, 5, 50),
         {0x55, 0x56, 0x0A, 0x03, 0x00, 0x00, 0x05, 0x00, 0x32, 0x00}},
        {"param words little-endian", MakeChannelParamFrame(0x0201, 0x0403, 0x0605),
         {0x55, 0x56, 0x0A, 0x03, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}},
        {"done", MakeParamDoneFrame(), {0x55, 0x56, 0x04, 0x04}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t out[kMaxFrameBytes];
        // The filler makes a byte written behind the frame visible; out[size] below is inside the
        // array only while the frames listed are shorter than kMaxFrameBytes.
        std::fill(std::begin(out), std::end(out), 0xEE);
        const size_t size = EncodeSerialFrame(c.frame, out);
        EXPECT_EQ(Bytes(out, out + size), c.bytes);
        EXPECT_EQ(out[size], 0xEE) << "nothing behind the frame's length is written";
    }
}

TEST(DeviceSerialFrameTest, EncodingIsBoundedByTheBuffer)
{
    SerialFrame frame;
    // The length claims more than a frame can hold, so the returned size has to come from the
    // buffer's limit and not from this field.
    frame.length = 200;
    uint8_t out[kMaxFrameBytes];
    EXPECT_EQ(EncodeSerialFrame(frame, out), kMaxFrameBytes);
}

TEST(DeviceSerialFrameTest, DeviceFramesInOneChunk)
{
    struct Case {
        const char* name;
        Bytes chunk;
        std::vector<std::string> frames;
        // Bytes of an unfinished frame that the recognizer still holds after the chunk.
        size_t carried;
    };
    // Sample bytes 38 FF are the word 0xFF38, which is -200 when signed. The count is a single
    // signed byte: FF 00 gives -1, where a 16-bit word would give 255. In the row with the inner
    // header, 55 56 and 06 06 are plain data, the words 22101 and 1542.
    const Case cases[] = {
        {"count found at position 1", {0x00, 0x55, 0x56, 0x06, 0x06, 0x04, 0x00}, {"count 4"}, 0},
        {"sample", {0x55, 0x56, 0x0A, 0x07, 0x02, 0x00, 0x38, 0xFF, 0x05, 0x00},
         {"sample 2 -200 5"}, 0},
        {"settings", {0x55, 0x56, 0x0A, 0x05, 0x01, 0x00, 0x03, 0x00, 0x46, 0x00},
         {"settings 1 3 70"}, 0},
        {"count is signed", {0x55, 0x56, 0x06, 0x06, 0xFF, 0x00}, {"count -1"}, 0},
        {"unknown type 9", {0x55, 0x56, 0x06, 0x09, 0x00, 0x00}, {}, 0},
        {"count then sample back to back",
         {0x55, 0x56, 0x06, 0x06, 0x04, 0x00, 0x55, 0x56, 0x0A, 0x07, 0x02, 0x00, 0x38, 0xFF, 0x05,
          0x00},
         {"count 4", "sample 2 -200 5"}, 0},
        {"wrong length byte, size from the type", {0x55, 0x56, 0x04, 0x06, 0x03, 0x00},
         {"count 3"}, 0},
        {"a header inside a taken frame is not examined",
         {0x55, 0x56, 0x0A, 0x05, 0x55, 0x56, 0x06, 0x06, 0x02, 0x00}, {"settings 22101 1542 2"},
         0},
        {"garbage between frames",
         {0x55, 0x00, 0x56, 0x55, 0x55, 0x56, 0x06, 0x06, 0x02, 0x00, 0xAA, 0x56},
         {"count 2"}, 0},
        {"start of a sample at the end waits", {0x01, 0x55, 0x56, 0x0A, 0x07}, {}, 4},
        {"lone header byte at the end waits", {0x01, 0x02, 0x55}, {}, 1},
        {"header without its type waits", {0x55, 0x56, 0x0A}, {}, 3},
        {"a 0x56 at the end is dropped", {0x55, 0x56, 0x06, 0x06, 0x01, 0x00, 0x56}, {"count 1"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so that bytes carried from one row cannot complete a frame in the
        // next.
        SerialFrameRecognizer recognizer;
        RecordingHandler handler;
        recognizer.Feed(c.chunk.data(), c.chunk.size(), handler);
        EXPECT_EQ(handler.frames, c.frames);
        // The frame list alone cannot tell bytes that wait from bytes that were dropped; this
        // count can.
        EXPECT_EQ(recognizer.CarriedBytes(), c.carried);
    }
}

// A stream with every device frame, garbage, false starts and a 0x55 right before a header.
const Bytes kStream = {
    0x00, 0x55, 0x56, 0x06, 0x06, 0x03, 0x00,                          // count 3
    0x55, 0x56, 0x0A, 0x05, 0x00, 0x00, 0x02, 0x00, 0x28, 0x00,        // settings 0 2 40
    0x55, 0x56, 0x0A, 0x09,                                            // unknown type
    0x55, 0x55, 0x56, 0x0A, 0x07, 0x01, 0x00, 0x38, 0xFF, 0x05, 0x00,  // sample 1 -200 5
    0x56, 0xAB,                                                        // garbage
    0x55, 0x56, 0x0A, 0x05, 0x01, 0x00, 0x03, 0x00, 0x46, 0x00,        // settings 1 3 70
    0x55, 0x56, 0x06, 0x06, 0x0A, 0x00,                                // count 10
};
// The type 9 header in the stream claims 10 bytes but only 4 belong to it. Skipping by that length
// would swallow the header of the sample behind it, and "sample 1 -200 5" would be missing here.
const std::vector<std::string> kStreamFrames = {"count 3",         "settings 0 2 40",
                                                 "sample 1 -200 5", "settings 1 3 70",
                                                 "count 10"};

TEST(DeviceSerialFrameTest, FramesCutAtEveryPositionAreDecodedExactlyOnce)
{
    // The uncut stream has to decode first; otherwise each cut below would only repeat the same
    // failure.
    ASSERT_EQ(DecodeInChunks(kStream, {}), kStreamFrames);
    // Both ends are included: a cut at 0 or at the full size feeds one empty chunk, which must
    // change nothing.
    for (size_t cut = 0; cut <= kStream.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut);
        EXPECT_EQ(DecodeInChunks(kStream, {cut}), kStreamFrames);
    }
}

TEST(DeviceSerialFrameTest, FramesFedByteByByteAreDecoded)
{
    std::vector<size_t> cuts;
    // Starts at 1, as a cut at 0 would only add an empty chunk. A ten-byte frame now arrives over
    // ten calls, so the carried part has to grow from call to call.
    for (size_t i = 1; i < kStream.size(); ++i)
        cuts.push_back(i);
    EXPECT_EQ(DecodeInChunks(kStream, cuts), kStreamFrames);
}

TEST(DeviceSerialFrameTest, ResetDropsACarriedFrameStart)
{
    SerialFrameRecognizer recognizer;
    RecordingHandler handler;
    // Head and tail together are a valid "count 4" frame, which would be reported if the carried
    // head outlived Reset.
    const Bytes head = {0x55, 0x56, 0x06, 0x06};
    const Bytes tail = {0x04, 0x00};
    recognizer.Feed(head.data(), head.size(), handler);
    // Makes sure there is something to drop; with nothing carried, the checks below would pass
    // without testing Reset.
    ASSERT_EQ(recognizer.CarriedBytes(), 4u);
    recognizer.Reset();
    recognizer.Feed(tail.data(), tail.size(), handler);
    EXPECT_TRUE(handler.frames.empty()) << "a new session must not complete an old frame";
    EXPECT_EQ(recognizer.CarriedBytes(), 0u);
}

} // namespace
