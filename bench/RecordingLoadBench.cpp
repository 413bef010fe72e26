// Long recordings: loading one of 1 000 000 samples and one of eight hours at the simulated board's
// 200 samples/s, and making an eight-hour one beside a session's history. Each gives its time and
// the memory it needed at its peak (the growth of the process's high-water mark, so run each in a
// process of its own).
#include "record/RecordingReader.h"
#include "record/SampleCsv.h"
#include "record/SampleHistory.h"
#include "record/SampleRecorder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr uint64_t kEightHours = uint64_t(8) * 3600 * 200;

long PeakResidentKib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The simulated board's shape: 200 samples/s, a swing of -200..200, a touch now and then.
SampleRecord BoardRecord(uint64_t n)
{
    return SampleRecord{n * 5, 1, int16_t(int(n % 400) - 200), uint16_t(n % 97 < 10 ? 1 : 0)};
}

std::string ScratchPath(const char* kind)
{
    return (std::filesystem::temp_directory_path() /
            ("touchtuner-bench-" + std::string(kind) + "-" + std::to_string(getpid()) + ".csv"))
        .string();
}

uint64_t WriteRecording(const std::string& path, uint64_t samples)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fprintf(file, "%.*s\n", int(kSampleCsvHeader.size()), kSampleCsvHeader.data());
    for (uint64_t n = 0; n < samples; ++n) {
        char row[kSampleCsvRowMax];
        std::fwrite(row, 1, FormatSampleCsvRow(BoardRecord(n), row), file);
    }
    std::fclose(file);
    return std::filesystem::file_size(path);
}

// The argument: the recording's samples.
void BM_LoadRecording(benchmark::State& state)
{
    const std::string path = ScratchPath("load");
    const uint64_t bytes = WriteRecording(path, uint64_t(state.range(0)));
    const long peakBefore = PeakResidentKib();
    uint64_t loaded = 0;
    for (auto _ : state) {
        const RecordingLoad load = RecordingReader().Read(path);
        if (load.error != RecordingError::None) {
            state.SkipWithError("the recording did not load");
            break;
        }
        loaded = load.records->EndIndex();
    }
    std::filesystem::remove(path);
    state.counters["samples"] = double(loaded);
    state.counters["file_MiB"] = double(bytes) / (1 << 20);
    state.counters["peak_growth_MiB"] = double(PeakResidentKib() - peakBefore) / 1024;
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
}
BENCHMARK(BM_LoadRecording)->Arg(1000000)->Arg(kEightHours)->Unit(benchmark::kMillisecond)->Iterations(3);

// Eight hours of samples into a session's ten-minute history and a recording, as the window takes
// them: the history stops growing at its capacity and the recording streams to its file.
void BM_RecordEightHours(benchmark::State& state)
{
    const std::string path = ScratchPath("record");
    const long peakBefore = PeakResidentKib();
    uint64_t bytes = 0;
    for (auto _ : state) {
        SampleHistory history;
        SampleRecorder recorder;
        if (!recorder.Open(path)) {
            state.SkipWithError("no recording could be made");
            break;
        }
        for (uint64_t n = 0; n < kEightHours; ++n) {
            const SampleRecord record = BoardRecord(n);
            history.Append(record);
            recorder.Write(record);
            // The board's rows come a second's worth at a time here, not all at once: the writer
            // keeps up with a real board by far, but not with a loop that never waits.
            if (n % 200 == 199)
                usleep(200);
        }
        if (!recorder.Commit() || recorder.Problem() != SampleRecorder::Trouble::None) {
            state.SkipWithError("the recording did not keep every row");
            break;
        }
        bytes = std::filesystem::file_size(path);
    }
    std::filesystem::remove(path);
    state.counters["file_MiB"] = double(bytes) / (1 << 20);
    state.counters["peak_growth_MiB"] = double(PeakResidentKib() - peakBefore) / 1024;
}
BENCHMARK(BM_RecordEightHours)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
