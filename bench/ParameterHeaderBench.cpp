// The export writer: the whole header text for a full table, GBK conversion included.
#include "params/ParameterHeader.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BuildParameterHeader(benchmark::State& state)
{
    ChannelValues channelMap{};
    ChannelValues threshold{};
    for (int i = 0; i < kChannelTableSize; ++i) {
        channelMap[i] = i % 10;
        threshold[i] = 30 + 7 * i;
    }
    const int channelCount = static_cast<int>(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string header = BuildParameterHeader(channelCount, channelMap, threshold);
        bytes += header.size();
        benchmark::DoNotOptimize(header.data());
    }
    state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_BuildParameterHeader)->Arg(1)->Arg(10);

} // namespace
