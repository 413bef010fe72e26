#include "debug/ChartSampleInput.h"

#include <utility>

ChartSampleInput::ChartSampleInput(BatchReceiver handOn) : m_handOn(std::move(handOn)) {}

void ChartSampleInput::OnSample(const SampleRecord& record)
{
    m_touchMask = record.touchMask;
    SourceBatch& batch = m_batches[static_cast<size_t>(record.source)];
    RecordSample(record.sample, batch.samples, batch.count, m_handOn);
}
