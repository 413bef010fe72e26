// The frame recogniser over the chunks the serial reader delivers (at most 100 bytes each).
#include "FrameStream.h"

#include "device/SerialFrame.h"
#include "device/SerialPort.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

class CountingHandler : public DeviceFrameHandler {
public:
    void OnChannelSettings(const ChannelSettingsFrame& frame) override
    {
        benchmark::DoNotOptimize(frame);
        ++frames;
    }
    void OnChannelCount(const ChannelCountFrame& frame) override
    {
        benchmark::DoNotOptimize(frame);
        ++frames;
    }
    void OnSample(const SampleFrame& frame) override
    {
        benchmark::DoNotOptimize(frame);
        ++frames;
    }
    size_t frames = 0;
};

// Feeds the stream in reader-sized chunks; the chunk border falls inside frames most of the time.
void FeedInChunks(benchmark::State& state, const std::vector<uint8_t>& stream)
{
    SerialFrameRecognizer recognizer;
    CountingHandler handler;
    for (auto _ : state) {
        for (size_t pos = 0; pos < stream.size(); pos += SerialPort::kChunkSize) {
            const size_t size = std::min(SerialPort::kChunkSize, stream.size() - pos);
            recognizer.Feed(stream.data() + pos, size, handler);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
    state.counters["frames/s"] = benchmark::Counter(double(handler.frames), benchmark::Counter::kIsRate);
}

void BM_RecognizeBoardStream(benchmark::State& state)
{
    // A settings frame now and then, as when the board answers a parameter change mid-stream.
    FeedInChunks(state, BoardStream(10000, 100));
}
BENCHMARK(BM_RecognizeBoardStream);

void BM_RecognizeRandomBytes(benchmark::State& state)
{
    FeedInChunks(state, RandomStream(100000));
}
BENCHMARK(BM_RecognizeRandomBytes);

void BM_RecognizeHeaderGarbage(benchmark::State& state)
{
    FeedInChunks(state, HeaderGarbageStream(100000));
}
BENCHMARK(BM_RecognizeHeaderGarbage);

} // namespace
