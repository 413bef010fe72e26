/*
 * Builds the recogniser's input streams in memory. The board stream packs sample frames through
 * the shared append function and weaves in settings frames. The other two draw on generators with
 * fixed seeds, so repeated calls give the same bytes.
 */
#include "FrameStream.h"

#include "sim/SimBoard.h"

#include <random>

void AppendSampleFrame(std::vector<uint8_t>& out, uint16_t channelIndex, int16_t sample,
                       uint16_t touchMask)
{
    // The cast keeps the two's complement bits: -200 becomes 0xFF38 and goes out as 0x38, 0xFF.
    const uint16_t word2 = static_cast<uint16_t>(sample);
    const uint8_t frame[kSampleFrameBytes] = {
        0x55, 0x56, 0x0A, 0x07,
        static_cast<uint8_t>(channelIndex), static_cast<uint8_t>(channelIndex >> 8),
        static_cast<uint8_t>(word2), static_cast<uint8_t>(word2 >> 8),
        static_cast<uint8_t>(touchMask), static_cast<uint8_t>(touchMask >> 8)};
    out.insert(out.end(), frame, frame + kSampleFrameBytes);
}

std::vector<uint8_t> BoardStream(size_t sampleFrames, size_t settingsEvery)
{
    const SimBoard board(7);
    std::vector<uint8_t> out;
    // The extra tenth holds the settings frames when settingsEvery is 0 or at least 10; below that
    // the vector grows as needed.
    out.reserve(sampleFrames * kSampleFrameBytes * 11 / 10);
    for (size_t i = 0; i < sampleFrames; ++i) {
        const uint64_t timeMs = i * 5;
        AppendSampleFrame(out, 0, board.SampleAt(0, timeMs), board.TouchMaskAt(timeMs));
        if (settingsEvery != 0 && (i + 1) % settingsEvery == 0) {
            // Cycles through channels 0 to 3: with settingsEvery 100, the frame after sample 99 is
            // for channel 0, the one after sample 199 for channel 1.
            const uint8_t channel = static_cast<uint8_t>((i / settingsEvery) % 4);
            const uint8_t settings[10] = {0x55, 0x56, 0x0A, 0x05, channel, 0,
                                          board.Mapping(channel), 0, board.Threshold(channel), 0};
            out.insert(out.end(), settings, settings + sizeof settings);
        }
    }
    return out;
}

std::vector<uint8_t> RandomStream(size_t size)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> out(size);
    for (uint8_t& b : out)
        b = static_cast<uint8_t>(byte(random));
    return out;
}

std::vector<uint8_t> HeaderGarbageStream(size_t size)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> out(size);
    for (size_t i = 0; i < size; ++i) {
        switch (i % 4) {
        case 0: out[i] = 0x55; break;
        case 1: out[i] = 0x56; break;
        case 2: out[i] = 0x0A; break;
        // Gives 8 to 207, so the types 0x05 and 0x07 used above never occur here.
        default: out[i] = static_cast<uint8_t>(8 + byte(random) % 200); break;
        }
    }
    return out;
}
