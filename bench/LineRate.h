#pragma once
// A stream of sample frames through a real pseudo-terminal into the real serial reader, the frame
// recogniser and the sample-record step, as the program's reader thread runs them.
#include <cstddef>
#include <cstdint>
#include <string>

struct LineRateRun {
    int baud = 115200;
    // False: as fast as the pseudo-terminal carries the bytes.
    bool paced = true;
    size_t frames = 0;
};

struct LineRateResult {
    bool opened = false;
    size_t sent = 0;
    size_t decoded = 0;
    // Decoded frames whose sequence number was not the one expected next.
    size_t outOfSequence = 0;
    double streamSeconds = 0;
    // Reader thread CPU time over the stream, in seconds.
    double readerCpuSeconds = 0;
};

// UART framing 8N1: a start bit, eight data bits and a stop bit per byte.
constexpr int kBitsPerByte = 10;

double LineFramesPerSecond(int baud);

LineRateResult RunLineRate(const LineRateRun& run);
