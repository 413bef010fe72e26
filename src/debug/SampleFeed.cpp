/*
 * Fans each record out to the subscribed consumers on the publisher's thread, one mutex
 * serialising publishing and list changes.
 */
#include "debug/SampleFeed.h"

#include <algorithm>

void SampleFeed::Subscribe(SampleConsumer& consumer)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (std::find(m_consumers.begin(), m_consumers.end(), &consumer) == m_consumers.end())
        m_consumers.push_back(&consumer);
}

void SampleFeed::Unsubscribe(SampleConsumer& consumer)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_consumers.erase(std::remove(m_consumers.begin(), m_consumers.end(), &consumer), m_consumers.end());
}

void SampleFeed::Publish(const SampleRecord& record)
{
    // A slow consumer holds up other publishers and Unsubscribe; publishing from inside OnSample
    // would relock this non-recursive mutex.
    std::lock_guard<std::mutex> hold(m_lock);
    for (SampleConsumer* consumer : m_consumers)
        consumer->OnSample(record);
}
