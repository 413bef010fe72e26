/*
 * Sample number n lives in slot n % m_capacity, and m_end is the number the next record gets, so
 * the held range follows from m_end and the ring's size alone. The public members take m_lock once
 * and then use FirstHeld, FindTime and CopyHeld, which must not lock again because std::mutex is
 * not recursive.
 */
#include "record/SampleHistory.h"

#include <algorithm>

// At least one slot, since the slot numbers are taken modulo the capacity.
SampleHistory::SampleHistory(size_t capacity) : m_capacity(std::max<size_t>(capacity, 1))
{
    m_ring.reserve(m_capacity);
}

SampleHistory::Slot SampleHistory::Packed(const SampleRecord& record)
{
    // Channels are 1..10 on every link; a byte holds them.
    return Slot{record.timeMs, record.sample, record.touchMask, static_cast<uint8_t>(record.channel), record.source};
}

SampleRecord SampleHistory::Unpacked(const Slot& slot)
{
    return SampleRecord{slot.timeMs, slot.channel, slot.sample, slot.touchMask, slot.source};
}

void SampleHistory::Append(const SampleRecord& record)
{
    const Slot slot = Packed(record);
    std::lock_guard<std::mutex> hold(m_lock);
    // While the ring fills, push_back lands at index m_end, the same slot the modulo gives later.
    if (m_ring.size() < m_capacity)
        m_ring.push_back(slot);
    else
        m_ring[m_end % m_capacity] = slot;
    ++m_end;
}

void SampleHistory::Clear()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_ring.clear();
    // Reset together with the ring, or push_back would no longer match the modulo.
    m_end = 0;
}

uint64_t SampleHistory::FirstHeld() const
{
    return m_end - m_ring.size();
}

uint64_t SampleHistory::FirstIndex() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return FirstHeld();
}

uint64_t SampleHistory::EndIndex() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_end;
}

uint64_t SampleHistory::CopyHeld(uint64_t first, uint64_t end, std::vector<SampleRecord>& out) const
{
    // With 4 slots and m_end at 10, samples 6 to 9 are held. A request for [3, 10) becomes [6,
    // 10): two records from slot 2, then two from slot 0.
    first = std::clamp(first, FirstHeld(), m_end);
    end = std::clamp(end, first, m_end);
    out.resize(end - first);
    // At most two runs of the ring: up to its end, then from its start.
    const size_t start = first % m_capacity;
    const size_t firstRun = std::min<size_t>(out.size(), m_capacity - start);
    std::transform(m_ring.begin() + start, m_ring.begin() + start + firstRun, out.begin(), Unpacked);
    std::transform(m_ring.begin(), m_ring.begin() + (out.size() - firstRun), out.begin() + firstRun, Unpacked);
    return first;
}

uint64_t SampleHistory::Read(uint64_t first, size_t count, std::vector<SampleRecord>& out) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    // first + count, kept from overflowing when count asks for everything.
    const uint64_t end = count > m_end - std::min(first, m_end) ? m_end : first + count;
    return CopyHeld(first, end, out);
}

void SampleHistory::ReadTail(size_t count, std::vector<SampleRecord>& out) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    // The min keeps the subtraction from wrapping below zero.
    CopyHeld(m_end - std::min<uint64_t>(count, m_end), m_end, out);
}

// Binary search over the held records: the cost grows with the logarithm of the history only.
uint64_t SampleHistory::FindTime(uint64_t timeMs) const
{
    uint64_t low = FirstHeld();
    uint64_t high = m_end;
    while (low < high) {
        const uint64_t middle = low + (high - low) / 2;
        if (At(middle).timeMs < timeMs)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

uint64_t SampleHistory::IndexAtTime(uint64_t timeMs) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return FindTime(timeMs);
}

uint64_t SampleHistory::ReadTimeSpan(uint64_t fromMs, uint64_t toMs, std::vector<SampleRecord>& out) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Both searches and the copy share one lock, so an append cannot overwrite records in between.
    const uint64_t first = FindTime(fromMs);
    // At UINT64_MAX the + 1 would wrap to 0 and give an empty span.
    const uint64_t end = toMs == UINT64_MAX ? m_end : FindTime(toMs + 1);
    return CopyHeld(first, std::max(first, end), out);
}
