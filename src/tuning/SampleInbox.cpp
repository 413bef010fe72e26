/*
 * Passes records between threads under one lock; when full, the oldest makes way for the newest.
 */
#include "tuning/SampleInbox.h"

void SampleInbox::OnSample(const SampleRecord& record)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_records.size() >= m_capacity) {
        m_records.erase(m_records.begin());
        ++m_dropped;
    }
    m_records.push_back(record);
}

std::vector<SampleRecord> SampleInbox::Take()
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<SampleRecord> taken;
    // Swapping empties the inbox without copying records while the lock is held.
    taken.swap(m_records);
    return taken;
}

uint64_t SampleInbox::Dropped() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_dropped;
}
