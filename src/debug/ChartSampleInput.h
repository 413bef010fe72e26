#pragma once
// The chart's consumer of the sample feed: keeps the latest touch mask for the indicators and runs
// the spike filter and the batches of five, handing each full batch on to the sample window. When
// the stream changes channel the batch of the old one is handed on at once and the switch told, so
// that the curve can show where one channel ends and the next begins.
#include "debug/SampleFeed.h"
#include "debug/SampleWindow.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

class ChartSampleInput : public SampleConsumer {
public:
    using BatchReceiver = std::function<void(const int16_t* samples, size_t count)>;

    ChartSampleInput(BatchReceiver handOn, std::function<void()> channelSwitched);
    void OnSample(const SampleRecord& record) override;
    // Bit i set: channel i + 1 touched, as the latest record said.
    uint16_t TouchMask() const { return m_touchMask; }

private:
    // The spike filter looks back only at samples of the same source, and a batch never mixes
    // two. A batch is never emptied between sessions: up to five samples of the source's last
    // session open its next session's curve.
    struct SourceBatch {
        std::array<int16_t, kBatchCapacity> samples{};
        uint8_t count = 0;
        int channel = 0;
    };

    BatchReceiver m_handOn;
    std::function<void()> m_channelSwitched;
    std::atomic<uint16_t> m_touchMask{0};
    // The feed calls one consumer at a time, so the batches need no lock of their own.
    std::array<SourceBatch, kSampleSources> m_batches{};
};
