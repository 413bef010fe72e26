/*
 * Sorts samples into one batch per source and closes a batch early when its channel changes.
 */
#include "debug/ChartSampleInput.h"

#include <utility>

ChartSampleInput::ChartSampleInput(BatchReceiver handOn, std::function<void()> channelSwitched)
    : m_handOn(std::move(handOn)), m_channelSwitched(std::move(channelSwitched))
{
}

void ChartSampleInput::OnSample(const SampleRecord& record)
{
    m_touchMask = record.touchMask;
    SourceBatch& batch = m_batches[static_cast<size_t>(record.source)];
    if (record.channel != batch.channel) {
        // A spike filter looking back at another channel's level would be wrong too.
        if (batch.channel != 0) {
            // The old channel's samples go out before the switch is told, so they land on its side
            // of the boundary. Channel 0 marks a source without samples so far, which is no
            // switch.
            if (batch.count > 0 && m_handOn)
                m_handOn(batch.samples.data(), batch.count);
            batch.count = 0;
            if (m_channelSwitched)
                m_channelSwitched();
        }
        batch.channel = record.channel;
    }
    RecordSample(record.sample, batch.samples, batch.count, m_handOn);
}
