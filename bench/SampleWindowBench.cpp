// The per-sample path (spike filter, batch of five, window append) and the chart tick's copy of
// the plot vectors under the window's lock.
#include "debug/SampleWindow.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// A full window, as it is for the whole of a session after the first 1.25 s.
void FillWindow(SampleWindow& window)
{
    for (size_t i = 0; i < SampleWindow::kCapacity; ++i)
        window.AppendPoint(PlotPoint{double(i % kBatchSize), double(int(i % 200) - 100)}, 0);
}

void BM_RecordSample(benchmark::State& state)
{
    std::array<int16_t, kBatchCapacity> batch{};
    uint8_t count = 0;
    int64_t handedOn = 0;
    const auto handOn = [&handedOn](const int16_t*, size_t n) { handedOn += int64_t(n); };
    int16_t sample = 0;
    for (auto _ : state) {
        // Every 16th sample is a spike outside the band.
        sample = static_cast<int16_t>((sample + 37) % 500 - 250);
        RecordSample(sample, batch, count, handOn);
    }
    benchmark::DoNotOptimize(handedOn);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordSample);

void BM_AppendPointFullWindow(benchmark::State& state)
{
    SampleWindow window;
    FillWindow(window);
    double y = 0;
    for (auto _ : state) {
        y = y > 200 ? -200 : y + 3;
        window.AppendPoint(PlotPoint{0, y}, 0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppendPointFullWindow);

// The sample-record step plus the append of each handed-on batch: the cost of one sample frame
// after its decoding.
void BM_RecordAndAppend(benchmark::State& state)
{
    SampleWindow window;
    FillWindow(window);
    std::array<int16_t, kBatchCapacity> batch{};
    uint8_t count = 0;
    const auto handOn = [&window](const int16_t* samples, size_t n) {
        for (size_t i = 0; i < n; ++i)
            window.AppendPoint(PlotPoint{double(i), double(samples[i])}, 0);
    };
    int16_t sample = 0;
    for (auto _ : state) {
        sample = static_cast<int16_t>((sample + 37) % 500 - 250);
        RecordSample(sample, batch, count, handOn);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordAndAppend);

void BM_CopyPlot250(benchmark::State& state)
{
    SampleWindow window;
    FillWindow(window);
    // The tick keeps its vectors between ticks, so their storage is reused.
    std::vector<double> xs;
    std::vector<double> ys;
    for (auto _ : state) {
        window.CopyPlot(0, xs, ys);
        benchmark::DoNotOptimize(ys.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyPlot250);

} // namespace
