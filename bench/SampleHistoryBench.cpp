// The session history beside today's sample window: the per-sample append and the chart tick's read
// of its 250-point tail, with an empty history and with a full 10-minute one; and the tick's data
// work with the history (today's copy of the plot, plus the tail and the touch timeline's spans).
#include "debug/SampleWindow.h"
#include "record/SampleHistory.h"
#include "record/TouchSpans.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

SampleRecord SignalAt(uint64_t n)
{
    return SampleRecord{n * 5, 1, int16_t(int(n % 400) - 200), uint16_t(n % 97 < 10 ? 1 : 0)};
}

// Arg: records in the history before the measured calls.
void Prefill(SampleHistory& history, int64_t records)
{
    for (int64_t n = 0; n < records; ++n)
        history.Append(SignalAt(uint64_t(n)));
}

void BM_HistoryAppend(benchmark::State& state)
{
    SampleHistory history;
    Prefill(history, state.range(0));
    uint64_t n = uint64_t(state.range(0));
    for (auto _ : state)
        history.Append(SignalAt(n++));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HistoryAppend)->Arg(0)->Arg(SampleHistory::kSessionCapacity);

void BM_HistoryTail250(benchmark::State& state)
{
    SampleHistory history;
    Prefill(history, state.range(0));
    // The tick keeps its vector between ticks, so its storage is reused.
    std::vector<SampleRecord> tail;
    for (auto _ : state) {
        history.ReadTail(250, tail);
        benchmark::DoNotOptimize(tail.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HistoryTail250)->Arg(250)->Arg(SampleHistory::kSessionCapacity);

// A paused view of 2 000 samples found by time in a full history.
void BM_HistoryTimeSpan2000(benchmark::State& state)
{
    SampleHistory history;
    Prefill(history, SampleHistory::kSessionCapacity);
    std::vector<SampleRecord> span;
    uint64_t from = 0;
    for (auto _ : state) {
        from = (from + 7919 * 5) % (SampleHistory::kSessionCapacity * 5 - 10000);
        history.ReadTimeSpan(from, from + 9995, span);
        benchmark::DoNotOptimize(span.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HistoryTimeSpan2000);

// What a live chart tick does with its data: today the copy of the 250-point plot; with the history
// also the 250-record tail and the timeline's spans for ten channels. Arg: records in the history
// (0: today's tick, without the history).
void BM_ChartTickData(benchmark::State& state)
{
    SampleWindow window;
    for (int i = 0; i < 250; ++i)
        window.AppendPoint(PlotPoint{double(i), double(SignalAt(uint64_t(i)).sample)}, 0);
    SampleHistory history;
    Prefill(history, state.range(0));
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<SampleRecord> tail;
    for (auto _ : state) {
        window.CopyPlot(0, xs, ys);
        benchmark::DoNotOptimize(ys.data());
        if (state.range(0) == 0)
            continue;
        history.ReadTail(250, tail);
        const auto spans = FindTouchSpans(history, history.EndIndex() - tail.size(), history.EndIndex(), 10);
        benchmark::DoNotOptimize(spans.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChartTickData)->Arg(0)->Arg(250)->Arg(SampleHistory::kSessionCapacity);

} // namespace
