// Feeds any byte stream to the serial frame recogniser, cut into chunks the input chooses, and
// checks that the cuts change nothing: the same frames come out as from one chunk, and no more
// than one frame's bytes are ever carried between chunks.
#include "device/SerialFrame.h"

#include <cstdlib>
#include <vector>

namespace {

struct Decoded {
    int type;
    int a;
    int b;
    int c;
    bool operator==(const Decoded& o) const
    {
        return type == o.type && a == o.a && b == o.b && c == o.c;
    }
};

class Collector : public DeviceFrameHandler {
public:
    std::vector<Decoded> frames;

    void OnChannelSettings(const ChannelSettingsFrame& f) override
    {
        frames.push_back({5, f.channelIndex, f.mapping, f.threshold});
    }
    void OnChannelCount(const ChannelCountFrame& f) override { frames.push_back({6, f.count, 0, 0}); }
    void OnSample(const SampleFrame& f) override
    {
        frames.push_back({7, f.channelIndex, f.sample, f.touchMask});
    }
};

constexpr size_t kMostCarried = 10;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

// Input: one byte n (mod 16), then n chunk sizes of one byte each, then the stream. The sizes are
// used in turn until the stream is used up; a size of 0 feeds an empty chunk.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t sizeCount = data[0] % 16;
    if (size < 1 + sizeCount)
        return 0;
    const uint8_t* sizes = data + 1;
    const uint8_t* stream = data + 1 + sizeCount;
    const size_t streamSize = size - 1 - sizeCount;

    SerialFrameRecognizer whole;
    Collector wholeFrames;
    whole.Feed(stream, streamSize, wholeFrames);
    Check(whole.CarriedBytes() <= kMostCarried);

    SerialFrameRecognizer chunked;
    Collector chunkedFrames;
    size_t pos = 0;
    size_t turn = 0;
    size_t emptyFeeds = 0;
    while (pos < streamSize) {
        size_t take = sizeCount ? sizes[turn++ % sizeCount] : streamSize;
        // A whole round of empty chunks would never finish: feed the rest of the stream.
        emptyFeeds = take == 0 ? emptyFeeds + 1 : 0;
        if (emptyFeeds > sizeCount)
            take = streamSize;
        if (take > streamSize - pos)
            take = streamSize - pos;
        chunked.Feed(stream + pos, take, chunkedFrames);
        Check(chunked.CarriedBytes() <= kMostCarried);
        pos += take;
    }

    Check(chunkedFrames.frames == wholeFrames.frames);
    Check(chunked.CarriedBytes() == whole.CarriedBytes());
    return 0;
}
