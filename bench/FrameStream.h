#pragma once
// Device-to-host byte streams for the benchmarks and the line-rate run, built from the simulated
// board's signal so the recogniser sees what a board sends.
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kSampleFrameBytes = 10;

// One sample frame: channel index, sample, touch mask (little-endian words).
void AppendSampleFrame(std::vector<uint8_t>& out, uint16_t channelIndex, int16_t sample,
                       uint16_t touchMask);

// sampleFrames sample frames of channel 0 at 200 per second, with a channel-settings frame after
// every settingsEvery sample frames (0: none).
std::vector<uint8_t> BoardStream(size_t sampleFrames, size_t settingsEvery);

// Uniformly random bytes: a line at the wrong baud rate.
std::vector<uint8_t> RandomStream(size_t size);

// A header with an unknown type every four bytes: no frame, but no cheap skip either.
std::vector<uint8_t> HeaderGarbageStream(size_t size);
