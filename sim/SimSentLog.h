#pragma once
// The samples a simulated board has put on its wire, kept only while a test asks for them, so
// that what the host shows or records can be held against what the board really sent. Off, it
// costs each sample one atomic load. Every member may be called from any thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

struct SimSentSample {
    int channel = 0;  // the board's 0-based index of the streamed channel
    int16_t sample = 0;
    uint16_t touchMask = 0;

    bool operator==(const SimSentSample& o) const {
        return channel == o.channel && sample == o.sample && touchMask == o.touchMask;
    }
};

class SimSentLog {
public:
    // A million samples, over 80 minutes at 200 samples/s: a forgotten log stops growing there.
    static constexpr size_t kCapacity = size_t(1) << 20;

    // Empties the log and keeps every sample sent from now on.
    void Begin();
    // Keeps nothing more; what was kept stays readable.
    void End();
    bool Keeping() const { return m_keeping.load(std::memory_order_relaxed); }
    // Nothing happens while the log is not keeping.
    void Add(const SimSentSample& sample);
    // The samples kept, in the order they were sent.
    std::vector<SimSentSample> Samples() const;
    // True once a sample came while the log was full: the log is then not the whole story.
    bool Overflowed() const;

private:
    std::atomic<bool> m_keeping{false};
    mutable std::mutex m_lock;  // guards the members below
    std::vector<SimSentSample> m_samples;
    bool m_overflowed = false;
};
