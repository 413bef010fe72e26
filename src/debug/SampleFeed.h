#pragma once
// The one way in for samples: the HID poll, the serial reader and a replayed recording publish
// time-stamped records here, and every consumer (the chart, statistics, history, a recorder) gets
// each record in arrival order.
#include "debug/SampleRecord.h"

#include <mutex>
#include <vector>

class SampleConsumer {
public:
    virtual ~SampleConsumer() = default;
    // On the publishing thread; must not subscribe or unsubscribe from inside the call.
    virtual void OnSample(const SampleRecord& record) = 0;
};

class SampleFeed {
public:
    // Consumers are told in the order they subscribed; a consumer subscribed twice is told once.
    void Subscribe(SampleConsumer& consumer);
    // Once it returns, the consumer is not called again and may be destroyed.
    void Unsubscribe(SampleConsumer& consumer);
    void Publish(const SampleRecord& record);

private:
    // Held over the fan-out, so an unsubscribed consumer is never called after Unsubscribe.
    std::mutex m_lock;
    std::vector<SampleConsumer*> m_consumers;
};
