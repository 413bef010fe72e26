#pragma once
// One sample as it arrived from a board, with when it came and what the board said was touched.
#include <cstddef>
#include <cstdint>

// Where a record came from: each source has a state of its own on the way to the chart.
enum class SampleSource : uint8_t {
    Recording,  // read back from a file, or made by a program: the default
    Bridge,
    SerialPort,
};
constexpr size_t kSampleSources = 3;

struct SampleRecord {
    uint64_t timeMs = 0;  // since the session or stream started
    int channel = 0;      // 1-based
    int16_t sample = 0;
    uint16_t touchMask = 0;  // bit i set: channel i + 1 touched
    SampleSource source = SampleSource::Recording;
};
