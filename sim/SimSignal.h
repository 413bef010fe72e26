#pragma once
// The signal of the simulated touch keys: a pure function of the seed, the channel, the time and
// the key's state, so two boards with one seed stream the same samples whoever asks and in
// whatever order.
#include <cstdint>
#include <optional>

// What a channel's sensor sees at one moment besides the time.
struct SimKeyState {
    int channelCount = 0;
    int threshold = 0;
    bool held = false;        // a finger rests on the key (pressed on demand)
    uint64_t heldForMs = 0;   // since the finger came down: the level ramps up as on a real pad
    // Since the finger lifted, heldForMs being how long it had rested: the level ramps down again.
    std::optional<uint64_t> releasedForMs;
    bool ownTouches = true;   // the board's own touches come and go
};

// Each channel's pad sits at its own level, picks up its own noise and rises by its own amount
// under a finger.
struct SimChannelProfile {
    int baseline;
    int noise;      // samples stay within baseline - noise .. baseline + noise while idle
    int fingerRise; // how far a held finger lifts the level above the baseline
};

class SimSignal {
public:
    // The valid band of a sample; the deliberate spikes fall outside it.
    static constexpr int kBandLimit = 249;
    // One touch starts in every slot of this length, on one channel.
    static constexpr uint64_t kTouchSlotMs = 1500;
    // A spike lasts one sample period of a 200 samples/s stream, so a sampler rarely misses it.
    static constexpr uint64_t kSpikeMs = 5;
    // The channel whose noise is too high for a good signal-to-noise ratio, and for a threshold
    // half way up with a noise band of room on either side.
    static constexpr int kNoisyChannel = 2;

    explicit SimSignal(uint64_t seed) : m_seed(seed) {}

    // Channels outside 0..9 share the profile of channel 0.
    static const SimChannelProfile& Profile(int channel);

    int16_t Sample(int channel, uint64_t timeMs, const SimKeyState& key, bool spikes) const;
    // True while the channel's noiseless level lies above its threshold, as the controller decides.
    bool Touched(int channel, uint64_t timeMs, const SimKeyState& key) const;

private:
    int Level(int channel, uint64_t timeMs, const SimKeyState& key) const;
    int OwnTouchLevel(int channel, uint64_t timeMs, const SimKeyState& key) const;
    int Spike(int channel, uint64_t timeMs) const;
    uint64_t Hash(uint64_t a, uint64_t b, uint64_t c) const;

    uint64_t m_seed;
};
