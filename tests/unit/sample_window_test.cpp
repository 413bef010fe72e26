#include "debug/SampleWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

using Samples = std::vector<int16_t>;

struct RecordCase {
    const char* name;
    Samples arriving;
    std::vector<Samples> handedOn;
    Samples waiting; // what the batch holds afterwards
};

TEST(RecordSampleTest, FiltersSpikesAndHandsOnBatchesOfFive)
{
    const RecordCase cases[] = {
        {"HighSpikeRepeatsLatest", {10, 300, 20}, {}, {10, 10, 20}},
        {"LowSpikeRepeatsLatest", {10, -300}, {}, {10, 10}},
        {"BandEdgesKept", {5, 249, -249}, {}, {5, 249, -249}},
        {"FirstSampleNeverFiltered", {300, 400}, {}, {300, 300}},
        {"SixthSampleHandsOnTheFirstFive", {1, 2, 3, 4, 5, 6}, {{1, 2, 3, 4, 5}}, {6}},
        // The sixth sample is filtered against the batch it closes.
        {"SpikeClosingABatch", {1, 2, 3, 4, 5, 400}, {{1, 2, 3, 4, 5}}, {5}},
        {"ElevenSamplesTwoBatches",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}},
         {11}},
    };
    for (const RecordCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        std::array<int16_t, kBatchCapacity> batch{};
        uint8_t count = 0;
        std::vector<Samples> handedOn;
        for (int16_t sample : tc.arriving) {
            RecordSample(sample, batch, count, [&](const int16_t* samples, size_t n) {
                handedOn.emplace_back(samples, samples + n);
            });
        }
        EXPECT_EQ(handedOn, tc.handedOn);
        EXPECT_EQ(Samples(batch.begin(), batch.begin() + count), tc.waiting);
    }
}

TEST(RecordSampleTest, StaysInsideTheBatchWhateverTheCounterSays)
{
    std::array<int16_t, kBatchCapacity> batch{};
    batch.back() = 77;
    uint8_t count = 255;
    size_t handedCount = 0;
    RecordSample(500, batch, count, [&](const int16_t*, size_t n) { handedCount = n; });
    EXPECT_EQ(handedCount, kBatchCapacity);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(batch[0], 77);
}

std::vector<double> Evens(size_t n)
{
    std::vector<double> xs;
    for (size_t i = 0; i < n; ++i)
        xs.push_back(2.0 * double(i));
    return xs;
}

TEST(SampleWindowTest, KeepsTheLatest250PointsAtEvenSpacing)
{
    SampleWindow window;
    for (int i = 0; i < 251; ++i)
        window.AppendPoint({double(i % 5), double(i)}, 0);

    std::vector<double> xs, ys;
    window.CopyPlot(0, xs, ys);
    EXPECT_EQ(window.PointCount(0), 250u);
    EXPECT_EQ(xs, Evens(250));
    ASSERT_EQ(ys.size(), 250u);
    EXPECT_EQ(ys.front(), 1.0);
    EXPECT_EQ(ys.back(), 250.0);
    EXPECT_EQ(window.WindowMax(), 250);
}

TEST(SampleWindowTest, MaximumIsRecomputedFromZeroOverTheWindow)
{
    struct Case {
        const char* name;
        std::vector<double> ys;
        int16_t expectedMax;
    };
    const Case cases[] = {
        {"AllNegative", {-5, -100, -249}, 0},
        {"TruncatedTowardZero", {12.9, -3, 7}, 12},
        {"Single", {42}, 42},
        // A spike that has left the window no longer holds the maximum up.
        {"OldPeakPushedOut", [] {
             std::vector<double> ys{200};
             ys.insert(ys.end(), SampleWindow::kCapacity, 5.0);
             return ys;
         }(), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleWindow window;
        for (double y : c.ys)
            window.AppendPoint({0, y}, 0);
        EXPECT_EQ(window.WindowMax(), c.expectedMax);
    }
}

TEST(SampleWindowTest, RaiseOnlyRaisesAndTheNextAppendRecomputes)
{
    SampleWindow window;
    window.AppendPoint({0, 30}, 0);
    window.RaiseWindowMax(10);
    EXPECT_EQ(window.WindowMax(), 30);
    window.RaiseWindowMax(90);
    EXPECT_EQ(window.WindowMax(), 90);
    window.AppendPoint({1, 20}, 0);
    EXPECT_EQ(window.WindowMax(), 30);
}

TEST(SampleWindowTest, SeriesAreSeparateAndOutOfRangeSeriesIgnored)
{
    SampleWindow window;
    window.AppendPoint({0, 100}, 0);
    window.AppendPoint({0, 7}, 3);
    window.AppendPoint({0, 7}, SampleWindow::kSeries);

    std::vector<double> xs{1}, ys{1};
    window.CopyPlot(3, xs, ys);
    EXPECT_EQ(ys, std::vector<double>{7});
    EXPECT_EQ(window.PointCount(0), 1u);
    EXPECT_EQ(window.WindowMax(), 100);
    window.CopyPlot(SampleWindow::kSeries, xs, ys);
    EXPECT_TRUE(xs.empty() && ys.empty());
    EXPECT_EQ(window.PointCount(SampleWindow::kSeries), 0u);
}

// The window is kept up to date step by step; after every append it must equal the last 250
// values with the largest of them (ties included) as the maximum.
TEST(SampleWindowTest, PlotAndMaximumFollowTheSlidingWindowAtEveryStep)
{
    SampleWindow window;
    std::vector<double> appended;
    std::vector<double> xs, ys;
    uint32_t state = 12345;
    for (int i = 0; i < 3000; ++i) {
        state = state * 1103515245u + 12345u;
        // Few distinct values, so the peak often leaves while an equal one stays behind.
        const double y = double(int((state >> 16) % 61) * 10 - 300) + 0.5;
        appended.push_back(y);
        window.AppendPoint({0, y}, 0);

        const size_t first = appended.size() > SampleWindow::kCapacity
                                 ? appended.size() - SampleWindow::kCapacity
                                 : 0;
        const std::vector<double> expected(appended.begin() + long(first), appended.end());
        int16_t expectedMax = 0;
        for (double v : expected)
            expectedMax = std::max(expectedMax, static_cast<int16_t>(v));
        window.CopyPlot(0, xs, ys);
        ASSERT_EQ(ys, expected) << "after append " << i;
        ASSERT_EQ(xs, Evens(expected.size())) << "after append " << i;
        ASSERT_EQ(window.WindowMax(), expectedMax) << "after append " << i;
    }
}

// The delivering thread appends while the chart tick copies; each copy must be one whole state.
// Breaks sit half way between the points on either side, show once a point follows them, move left
// with the window and leave with their points; two switches with no point between are one break.
TEST(SampleWindowTest, BreaksFollowTheWindow)
{
    SampleWindow window;
    const auto append = [&](int count) {
        for (int i = 0; i < count; ++i)
            window.AppendPoint({0, 10}, 0);
    };
    window.MarkBreak();  // before any point: nothing on its left to break from
    append(10);
    window.MarkBreak();
    EXPECT_TRUE(window.BreakXs().empty()) << "no point follows it yet";
    window.MarkBreak();
    append(1);
    EXPECT_EQ(window.BreakXs(), (std::vector<double>{19.0}));
    append(99);
    window.MarkBreak();
    append(5);
    EXPECT_EQ(window.BreakXs(), (std::vector<double>{19.0, 219.0}));
    // The window holds 250 points: the 251st moves both breaks one point to the left.
    append(136);
    EXPECT_EQ(window.BreakXs(), (std::vector<double>{17.0, 217.0}));
    // Once the 10 points before the first break have left, it has nothing left of it.
    append(9);
    EXPECT_EQ(window.BreakXs(), (std::vector<double>{199.0}));
    append(250);
    EXPECT_TRUE(window.BreakXs().empty());
}

TEST(SampleWindowTest, CopiesTakenWhileAppendingAreConsistent)
{
    SampleWindow window;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int i = 0; i < 600; ++i)
            window.AppendPoint({0, double(i % 200)}, 0);
        done = true;
    });
    std::vector<double> xs, ys;
    int copies = 0;
    while (!done || copies == 0) {
        window.CopyPlot(0, xs, ys);
        ++copies;
        ASSERT_EQ(xs.size(), ys.size());
        ASSERT_EQ(xs, Evens(xs.size()));
        ASSERT_LE(xs.size(), SampleWindow::kCapacity);
        window.RaiseWindowMax(0);
    }
    producer.join();
    window.CopyPlot(0, xs, ys);
    EXPECT_EQ(xs.size(), SampleWindow::kCapacity);
    EXPECT_EQ(window.WindowMax(), 199);
}

} // namespace
