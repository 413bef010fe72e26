// Loading a recording of 1 000 000 samples: the time, and the memory the load needed at its peak
// (the growth of the process's high-water mark, so run it in a process of its own).
#include "record/RecordingReader.h"
#include "record/SampleCsv.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr uint64_t kSamples = 1000000;

long PeakResidentKib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The simulated board's shape: 200 samples/s, a swing of -200..200, a touch now and then.
uint64_t WriteRecording(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fprintf(file, "%.*s\n", int(kSampleCsvHeader.size()), kSampleCsvHeader.data());
    for (uint64_t n = 0; n < kSamples; ++n) {
        char row[kSampleCsvRowMax];
        const SampleRecord record{n * 5, 1, int16_t(int(n % 400) - 200), uint16_t(n % 97 < 10 ? 1 : 0)};
        std::fwrite(row, 1, FormatSampleCsvRow(record, row), file);
    }
    std::fclose(file);
    return std::filesystem::file_size(path);
}

void BM_LoadRecording1M(benchmark::State& state)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("touchtuner-bench-" + std::to_string(getpid()) + ".csv")).string();
    const uint64_t bytes = WriteRecording(path);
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
BENCHMARK(BM_LoadRecording1M)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
