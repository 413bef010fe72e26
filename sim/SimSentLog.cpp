/*
 * Keeps sent samples under a lock, between Begin and End, up to a fixed capacity.
 */
#include "sim/SimSentLog.h"

void SimSentLog::Begin() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_samples.clear();
    m_overflowed = false;
    m_keeping = true;
}

// Takes no lock, so an Add already past its check may still store its sample.
void SimSentLog::End() { m_keeping = false; }

void SimSentLog::Add(const SimSentSample& sample) {
    if (!Keeping()) return;
    std::lock_guard<std::mutex> lock(m_lock);
    // When full, the earliest samples stay and new ones are dropped.
    if (m_samples.size() == kCapacity) {
        m_overflowed = true;
        return;
    }
    m_samples.push_back(sample);
}

std::vector<SimSentSample> SimSentLog::Samples() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_samples;
}

bool SimSentLog::Overflowed() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_overflowed;
}
