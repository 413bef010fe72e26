#pragma once
// A session's samples in a bounded ring: the chart's window is its tail, a paused view reads ranges
// of it. A producer thread appends while the GUI thread reads: every member takes the lock.
#include "debug/SampleFeed.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class SampleHistory : public SampleConsumer {
public:
    // Ten minutes at up to 1 000 samples/s (the HID bridge gives at most about 143/s, the simulated
    // board 200/s): 600 000 records of 16 bytes, 9.2 MiB at most.
    static constexpr size_t kSlotBytes = 16;
    static constexpr size_t kSessionCapacity = 600000;
    // Walks over a long history read it this many records at a time, 1 MiB a piece.
    static constexpr size_t kReadPieceRecords = size_t(1) << 16;

    // The storage is reserved at once, so an append never moves the ring; memory is touched as it fills.
    explicit SampleHistory(size_t capacity = kSessionCapacity);
    SampleHistory(const SampleHistory&) = delete;
    SampleHistory& operator=(const SampleHistory&) = delete;

    // O(1): past the capacity the oldest record is overwritten.
    void Append(const SampleRecord& record);
    // A session's history takes every sample of the feed.
    void OnSample(const SampleRecord& record) override { Append(record); }
    // Starts the sample numbers at 0 again, keeping the storage.
    void Clear();

    size_t Capacity() const { return m_capacity; }
    // Sample numbers count every record appended since the last Clear; the ring holds
    // [FirstIndex(), EndIndex()).
    uint64_t FirstIndex() const;
    uint64_t EndIndex() const;

    // Copies the records [first, first + count) that the ring still holds into out (replaced);
    // returns the sample number of out's first record.
    uint64_t Read(uint64_t first, size_t count, std::vector<SampleRecord>& out) const;
    // The last count records, oldest first (fewer while the history is shorter).
    void ReadTail(size_t count, std::vector<SampleRecord>& out) const;
    // The records with fromMs <= time <= toMs; returns the sample number of out's first record.
    // Times must not decrease along the history (they count from the session's start).
    uint64_t ReadTimeSpan(uint64_t fromMs, uint64_t toMs, std::vector<SampleRecord>& out) const;
    // The sample number of the first record at or after timeMs; EndIndex() when there is none.
    uint64_t IndexAtTime(uint64_t timeMs) const;

private:
    // A record as the ring keeps it: 16 bytes instead of the record's 24, which is what lets a
    // loaded recording of tens of millions of samples fit.
    struct Slot {
        uint64_t timeMs;
        int16_t sample;
        uint16_t touchMask;
        uint8_t channel;
        SampleSource source;
    };
    static_assert(sizeof(Slot) == kSlotBytes, "a slot is 16 bytes");
    static Slot Packed(const SampleRecord& record);
    static SampleRecord Unpacked(const Slot& slot);

    // The helpers below expect m_lock to be held.
    uint64_t FirstHeld() const;
    const Slot& At(uint64_t index) const { return m_ring[index % m_capacity]; }
    uint64_t FindTime(uint64_t timeMs) const;
    uint64_t CopyHeld(uint64_t first, uint64_t end, std::vector<SampleRecord>& out) const;

    mutable std::mutex m_lock;
    const size_t m_capacity;
    std::vector<Slot> m_ring;
    uint64_t m_end = 0;  // records appended since the last Clear
};
