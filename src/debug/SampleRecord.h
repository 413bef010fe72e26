#pragma once
// One sample as it arrived from a board, with when it came and what the board said was touched.
#include <cstdint>

struct SampleRecord {
    uint64_t timeMs = 0;  // since the session or stream started
    int channel = 0;      // 1-based
    int16_t sample = 0;
    uint16_t touchMask = 0;  // bit i set: channel i + 1 touched
};
