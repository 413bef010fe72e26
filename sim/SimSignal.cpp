/*
 * Computes the simulated board's samples by arithmetic alone, with nothing remembered between
 * calls. Sample first asks Spike for an outlier and, when there is none, adds bounded noise to
 * Level. Level follows a held or just released key and otherwise hands over to OwnTouchLevel.
 * Touched reads the same Level without noise or spikes. The random draws go through Hash, so the
 * seed is the one piece of state.
 */
#include "sim/SimSignal.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr uint64_t kRampMs = 30;
constexpr uint64_t kSpikeWindowMs = 1000;
// Salts keep the touch, noise and spike draws independent of each other.
constexpr uint64_t kSaltTouch = 1;
constexpr uint64_t kSaltNoise = 2;
constexpr uint64_t kSaltSpike = 4;

uint64_t SplitMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

struct Touch {
    int channel;
    uint64_t startMs;
    uint64_t endMs;
    int rise;  // how far the peak lies above the threshold
};

}  // namespace

// The arguments are mixed one inside the other, so their order counts: the same numbers exchanged
// give another draw.
uint64_t SimSignal::Hash(uint64_t a, uint64_t b, uint64_t c) const {
    return SplitMix(m_seed ^ SplitMix(a ^ SplitMix(b ^ SplitMix(c))));
}

const SimChannelProfile& SimSignal::Profile(int channel) {
    static constexpr SimChannelProfile kProfiles[] = {
        {18, 3, 150}, {24, 2, 170}, {30, 25, 130}, {12, 4, 160}, {20, 3, 140},
        {27, 2, 180}, {15, 5, 150}, {22, 3, 165}, {10, 4, 145}, {26, 2, 190},
    };
    // Channel 2 has 25 * 2 * 5 = 250 against a rise of 130.
    static_assert(kProfiles[kNoisyChannel].noise * 2 * 5 > kProfiles[kNoisyChannel].fingerRise,
                  "the noisy channel must fail a signal-to-noise mark of 5");
    if (channel < 0 || channel >= static_cast<int>(std::size(kProfiles))) return kProfiles[0];
    return kProfiles[channel];
}

int SimSignal::Level(int channel, uint64_t timeMs, const SimKeyState& key) const {
    const SimChannelProfile& profile = Profile(channel);
    if (key.held) {
        const uint64_t ramp = std::min(key.heldForMs, kRampMs);
        // Multiplied before dividing to keep the fraction: channel 0 held for 15 ms gives 18 + 150
        // * 15 / 30 = 93.
        return profile.baseline + profile.fingerRise * static_cast<int>(ramp) / static_cast<int>(kRampMs);
    }
    if (key.releasedForMs && *key.releasedForMs < kRampMs) {
        // Down from wherever the press had risen to, over the same 30 ms.
        const int risen = profile.fingerRise * static_cast<int>(std::min(key.heldForMs, kRampMs)) / static_cast<int>(kRampMs);
        // After that 15 ms press, which had risen by 75, the level 10 ms into the release is 18 +
        // 75 * 20 / 30 = 68.
        return profile.baseline + risen * static_cast<int>(kRampMs - *key.releasedForMs) / static_cast<int>(kRampMs);
    }
    if (!key.ownTouches) return profile.baseline;
    return OwnTouchLevel(channel, timeMs, key);
}

int SimSignal::OwnTouchLevel(int channel, uint64_t timeMs, const SimKeyState& key) const {
    const SimChannelProfile& profile = Profile(channel);
    const int baseline = profile.baseline;
    if (key.channelCount <= 0) return baseline;
    const uint64_t slot = timeMs / kTouchSlotMs;
    const uint64_t h = Hash(kSaltTouch, slot, 0);
    Touch touch;
    touch.channel = static_cast<int>(h % static_cast<uint64_t>(key.channelCount));
    // The start lies 100 to 599 ms into the slot and the length is at most 499 ms, so a touch ends
    // by 1098 of 1500 ms and no neighbouring slot has to be looked at.
    touch.startMs = slot * kTouchSlotMs + 100 + (h >> 8) % 500;
    touch.endMs = touch.startMs + 200 + (h >> 20) % 300;
    touch.rise = 40 + static_cast<int>((h >> 32) % 81);
    if (touch.channel != channel || timeMs < touch.startMs || timeMs >= touch.endMs) return baseline;

    // The peak stays inside the valid band even for a high threshold: only spikes leave it.
    const int peak = std::min(key.threshold + touch.rise, kBandLimit - profile.noise);
    if (peak <= baseline) return baseline;
    // Distance to the nearer end, zero in the first and the last millisecond; the range test above
    // keeps both subtractions from wrapping.
    const uint64_t edge = std::min(timeMs - touch.startMs, touch.endMs - 1 - timeMs);
    if (edge >= kRampMs) return peak;
    return baseline + static_cast<int>((peak - baseline) * static_cast<int>(edge) / static_cast<int>(kRampMs));
}

int SimSignal::Spike(int channel, uint64_t timeMs) const {
    const uint64_t window = timeMs / kSpikeWindowMs;
    const uint64_t h = Hash(kSaltSpike, static_cast<uint64_t>(channel), window);
    if (h % 3 != 0) return 0;  // about one spike every three seconds per channel
    // The latest start is 994 ms into the window, so the 5 ms never run into the next one.
    const uint64_t start = window * kSpikeWindowMs + (h >> 8) % (kSpikeWindowMs - kSpikeMs);
    if (timeMs < start || timeMs >= start + kSpikeMs) return 0;
    const int size = 500 + static_cast<int>((h >> 24) % 200);
    return ((h >> 20) & 1) ? size : -size;
}

int16_t SimSignal::Sample(int channel, uint64_t timeMs, const SimKeyState& key, bool spikes) const {
    if (spikes) {
        const int spike = Spike(channel, timeMs);
        if (spike != 0) return static_cast<int16_t>(spike);
    }
    const int amplitude = Profile(channel).noise;
    const uint64_t h = Hash(kSaltNoise, static_cast<uint64_t>(channel), timeMs);
    // The odd modulus makes the range symmetric: amplitude 3 gives h % 7 - 3, which is -3 to 3.
    const int noise = static_cast<int>(h % static_cast<uint64_t>(2 * amplitude + 1)) - amplitude;
    return static_cast<int16_t>(Level(channel, timeMs, key) + noise);
}

bool SimSignal::Touched(int channel, uint64_t timeMs, const SimKeyState& key) const {
    return Level(channel, timeMs, key) > key.threshold;
}
