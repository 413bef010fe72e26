/*
 * Checks a bounded history of samples that numbers records from 0 as they are appended, drops the
 * oldest once full and keeps counting. The tests append records whose fields follow from their
 * number, read ranges, tails and time spans back into a reused vector, and compare each field with
 * the number expected at that place. Most run on one thread; the last reads tails while another
 * thread appends.
 */
#include "record/SampleHistory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// Record n tells its own number in every field, so order and loss show in any of them.
SampleRecord Numbered(uint64_t n)
{
    // Only the time is never reduced. The channel repeats after 10 records, the sample after 30000
    // so that it fits int16_t, and the mask after 65536: record 30012 is {150060, 3, 12, 30012}.
    return SampleRecord{n * 5, int(n % 10) + 1, int16_t(n % 30000), uint16_t(n)};
}

// An empty vector passes, so callers check the size themselves. A failed ASSERT leaves only this
// helper, and the calling test goes on.
void ExpectNumbered(const std::vector<SampleRecord>& records, uint64_t first)
{
    for (size_t i = 0; i < records.size(); ++i) {
        const SampleRecord expected = Numbered(first + i);
        ASSERT_EQ(records[i].timeMs, expected.timeMs) << "at " << i;
        ASSERT_EQ(records[i].channel, expected.channel) << "at " << i;
        ASSERT_EQ(records[i].sample, expected.sample) << "at " << i;
        ASSERT_EQ(records[i].touchMask, expected.touchMask) << "at " << i;
    }
}

TEST(SampleHistoryTest, RingKeepsTheNewestRecordsInOrderAroundItsCapacity)
{
    struct Case {
        size_t capacity;
        uint64_t appended;
    };
    const Case cases[] = {
        {1, 0}, {1, 1}, {1, 2}, {1, 7},
        {300, 0}, {300, 249}, {300, 250}, {300, 251}, {300, 299}, {300, 300}, {300, 301}, {300, 601}, {300, 1000},
        {250, 250}, {250, 251}, {250, 750},
        {1000, 999}, {1000, 1000}, {1000, 1001}, {1000, 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("capacity " + std::to_string(c.capacity) + ", appended " + std::to_string(c.appended));
        SampleHistory history(c.capacity);
        for (uint64_t n = 0; n < c.appended; ++n)
            history.Append(Numbered(n));
        // With capacity 300 and 601 appended, 300 are held and the first is number 301; with 249
        // appended nothing is dropped and the first is 0.
        const uint64_t held = std::min<uint64_t>(c.appended, c.capacity);
        const uint64_t first = c.appended - held;
        EXPECT_EQ(history.EndIndex(), c.appended);
        EXPECT_EQ(history.FirstIndex(), first);

        std::vector<SampleRecord> records;
        // Asks from 0 for more than was ever appended; the return value is the number of the first
        // record actually delivered.
        EXPECT_EQ(history.Read(0, size_t(c.appended + 10), records), first);
        EXPECT_EQ(records.size(), held);
        ExpectNumbered(records, first);

        // The chart's window: the last 250, or all there are.
        history.ReadTail(250, records);
        const uint64_t tail = std::min<uint64_t>(held, 250);
        EXPECT_EQ(records.size(), tail);
        ExpectNumbered(records, c.appended - tail);

        // A range in the middle of what is held, across the ring's seam where there is one.
        if (held >= 3) {
            // At least three held leaves one or more after cutting both ends. For 300 held from
            // 301 on, this reads 302 to 599.
            EXPECT_EQ(history.Read(first + 1, size_t(held - 2), records), first + 1);
            EXPECT_EQ(records.size(), held - 2);
            ExpectNumbered(records, first + 1);
        }
    }
}

TEST(SampleHistoryTest, RangesOutsideWhatIsHeldAreClipped)
{
    SampleHistory history(10);
    for (uint64_t n = 0; n < 25; ++n)
        history.Append(Numbered(n));
    // Starts with a stale record, so a read that added to the vector instead of replacing its
    // contents would fail.
    std::vector<SampleRecord> records{Numbered(99)};

    // Dropped records: the read starts at the oldest one held.
    EXPECT_EQ(history.Read(3, 15, records), 15u);
    // The request covers 3 to 17 and 15 to 24 are held, so 15 to 17 remain: clipping the start
    // does not move the end.
    ASSERT_EQ(records.size(), 3u);
    ExpectNumbered(records, 15);
    EXPECT_EQ(history.Read(0, 5, records), 15u);
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(history.Read(25, 5, records), 25u);
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(history.Read(40, 5, records), 25u);
    EXPECT_TRUE(records.empty());
    // Adding this count to the start would wrap around in 64 bits; the read must still stop at the
    // newest record.
    history.Read(20, SIZE_MAX, records);
    EXPECT_EQ(records.size(), 5u);
    ExpectNumbered(records, 20);
}

TEST(SampleHistoryTest, TimeSpansAndTimeLookupFindTheFirstRecordAtOrAfter)
{
    SampleHistory history(8);
    // Times 0, 5, 10, ... 95: records 0..11 are dropped, 12..19 (times 60..95) are held.
    for (uint64_t n = 0; n < 20; ++n)
        history.Append(Numbered(n));
    struct Case {
        uint64_t timeMs;
        uint64_t index;
    };
    // A time before the oldest held record gives that record's number, and one after the newest
    // gives the end index, 20.
    const Case lookups[] = {{0, 12}, {60, 12}, {61, 13}, {64, 13}, {65, 13}, {95, 19}, {96, 20}, {1000, 20}};
    for (const Case& c : lookups)
        EXPECT_EQ(history.IndexAtTime(c.timeMs), c.index) << "time " << c.timeMs;

    std::vector<SampleRecord> records;
    // Both ends belong to the span: 80 is the time of record 16, which is included.
    EXPECT_EQ(history.ReadTimeSpan(62, 80, records), 13u);
    ASSERT_EQ(records.size(), 4u);  // 65, 70, 75, 80
    ExpectNumbered(records, 13);
    history.ReadTimeSpan(0, UINT64_MAX, records);
    EXPECT_EQ(records.size(), 8u);
    history.ReadTimeSpan(81, 84, records);
    EXPECT_TRUE(records.empty());
    history.ReadTimeSpan(90, 10, records);
    EXPECT_TRUE(records.empty());
}

TEST(SampleHistoryTest, ClearStartsTheNumbersAgain)
{
    SampleHistory history(4);
    // Six records in a ring of four, so it has already wrapped when cleared. Their numbers start
    // at 100, so a leftover would show among the later ones.
    for (uint64_t n = 0; n < 6; ++n)
        history.Append(Numbered(100 + n));
    history.Clear();
    EXPECT_EQ(history.EndIndex(), 0u);
    std::vector<SampleRecord> records;
    history.ReadTail(4, records);
    EXPECT_TRUE(records.empty());
    for (uint64_t n = 0; n < 5; ++n)
        history.Append(Numbered(n));
    EXPECT_EQ(history.FirstIndex(), 1u);
    history.ReadTail(4, records);
    ASSERT_EQ(records.size(), 4u);
    ExpectNumbered(records, 1);
}

// The chart tick reads the tail while the sample feed appends: every tail it sees is a run of
// consecutive records ending at a number it has not seen go backwards.
TEST(SampleHistoryTest, ReaderSeesConsecutiveTailsWhileAProducerAppends)
{
    SampleHistory history(1000);
    constexpr uint64_t kRecords = 200000;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (uint64_t n = 0; n < kRecords; ++n)
            history.Append(Numbered(n));
        done = true;
    });
    std::vector<SampleRecord> tail;
    uint64_t lastEnd = 0;
    bool consecutive = true;
    // Failures are gathered in a flag instead of asserted here, because leaving the test before
    // the join would destroy a running std::thread and end the process.
    while (!done.load() && consecutive) {
        history.ReadTail(250, tail);
        if (tail.empty())
            continue;
        // The time gives the record's number back, being the one field that does not wrap.
        const uint64_t first = tail.front().timeMs / 5;
        for (size_t i = 0; i < tail.size(); ++i)
            consecutive = consecutive && tail[i].timeMs == (first + i) * 5;
        const uint64_t end = first + tail.size();
        // An equal end is allowed, since the reader may come round again before anything new is
        // appended.
        consecutive = consecutive && end >= lastEnd;
        lastEnd = end;
    }
    producer.join();
    EXPECT_TRUE(consecutive);
    history.ReadTail(250, tail);
    ASSERT_EQ(tail.size(), 250u);
    ExpectNumbered(tail, kRecords - 250);
}

} // namespace
