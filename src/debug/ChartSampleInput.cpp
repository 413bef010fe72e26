#include "debug/ChartSampleInput.h"

#include <utility>

ChartSampleInput::ChartSampleInput(BatchReceiver handOn) : m_handOn(std::move(handOn)) {}

void ChartSampleInput::OnSample(const SampleRecord& record)
{
    m_touchMask = record.touchMask;
    RecordSample(record.sample, m_batch, m_batchCount, m_handOn);
}
