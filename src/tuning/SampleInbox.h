#pragma once
// Sample records kept for the GUI thread to take in one go: the delivering thread puts them in,
// a timer of a dialog takes them out.
#include "debug/SampleFeed.h"

#include <cstdint>
#include <mutex>
#include <vector>

class SampleInbox : public SampleConsumer {
public:
    // Ten seconds of the fastest stream: a GUI thread held up longer than that loses the oldest
    // records (and counts them) rather than growing without end.
    static constexpr size_t kCapacity = 2000;

    explicit SampleInbox(size_t capacity = kCapacity) : m_capacity(capacity) {}

    void OnSample(const SampleRecord& record) override;
    // The records in arrival order; the inbox is empty afterwards.
    std::vector<SampleRecord> Take();
    uint64_t Dropped() const;

private:
    const size_t m_capacity;
    mutable std::mutex m_lock;
    std::vector<SampleRecord> m_records;
    uint64_t m_dropped = 0;
};
