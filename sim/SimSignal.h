#pragma once
// The signal of the simulated touch keys: a pure function of the seed, the channel and the time,
// so two boards with one seed stream the same samples whoever asks and in whatever order.
#include <cstdint>

class SimSignal {
public:
    // The valid band of a sample; the deliberate spikes fall outside it.
    static constexpr int kBandLimit = 249;
    static constexpr int kNoiseAmplitude = 3;
    // One touch starts in every slot of this length, on one channel.
    static constexpr uint64_t kTouchSlotMs = 1500;
    // A spike lasts one sample period of a 200 samples/s stream, so a sampler rarely misses it.
    static constexpr uint64_t kSpikeMs = 5;

    explicit SimSignal(uint64_t seed) : m_seed(seed) {}

    // The sample of a channel with the given threshold while the board has channelCount channels.
    int16_t Sample(int channel, uint64_t timeMs, int channelCount, int threshold, bool spikes) const;
    // True while the channel's noiseless level lies above its threshold, as the controller decides.
    bool Touched(int channel, uint64_t timeMs, int channelCount, int threshold) const;

private:
    int Level(int channel, uint64_t timeMs, int channelCount, int threshold) const;
    int Baseline(int channel) const;
    int Spike(int channel, uint64_t timeMs) const;
    uint64_t Hash(uint64_t a, uint64_t b, uint64_t c) const;

    uint64_t m_seed;
};
