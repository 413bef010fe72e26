#include "record/DecimatedCurve.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A history whose sample `from` on holds the values (the samples before it: 0).
std::unique_ptr<SampleHistory> Samples(const std::vector<int16_t>& values, uint64_t from = 0)
{
    auto history = std::make_unique<SampleHistory>(values.size() + from + 1);
    for (uint64_t i = 0; i < from; ++i)
        history->Append(SampleRecord{i * 5, 1, 0, 0});
    for (size_t i = 0; i < values.size(); ++i)
        history->Append(SampleRecord{(from + i) * 5, 1, values[i], 0});
    return history;
}

TEST(DecimatedCurveTest, FewSamplesAreDrawnAsTheyAre)
{
    std::vector<double> xs;
    std::vector<double> ys;
    DecimateCurve(*Samples({3, -4, 7}, 500), 500, 503, 2, xs, ys);
    EXPECT_EQ(xs, (std::vector<double>{500, 501, 502}));
    EXPECT_EQ(ys, (std::vector<double>{3, -4, 7}));
    // A stretch past what is held is cut to it.
    DecimateCurve(*Samples({3, -4, 7}, 500), 501, 900, 2, xs, ys);
    EXPECT_EQ(xs, (std::vector<double>{501, 502}));

    DecimateCurve(SampleHistory(10), 0, 0, 100, xs, ys);
    EXPECT_TRUE(xs.empty());
    EXPECT_TRUE(ys.empty());
}

// However far zoomed out, a one-sample spike (up or down) is still drawn, at its own sample number.
TEST(DecimatedCurveTest, EachColumnKeepsItsLowestAndHighestInOrder)
{
    std::vector<int16_t> values(100000, 50);
    values[12345] = 900;
    values[67890] = -300;
    std::vector<double> xs;
    std::vector<double> ys;
    DecimateCurve(*Samples(values), 0, values.size(), 200, xs, ys);
    ASSERT_EQ(xs.size(), ys.size());
    EXPECT_LE(xs.size(), 400u);
    for (size_t i = 1; i < xs.size(); ++i)
        ASSERT_LT(xs[i - 1], xs[i]) << "points in sample order";
    struct Spike {
        double at;
        double value;
    };
    for (const Spike spike : {Spike{12345, 900}, Spike{67890, -300}}) {
        SCOPED_TRACE(spike.at);
        bool found = false;
        for (size_t i = 0; i < xs.size(); ++i)
            found = found || (xs[i] == spike.at && ys[i] == spike.value);
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(xs.front(), 0);
}

// A spike in a column does not take the place of the signal's own extremes there: a paused view
// fitted to the samples inside the valid band still sees the touch beside it.
TEST(DecimatedCurveTest, ASpikeKeepsTheColumnsExtremesInsideTheBand)
{
    std::vector<int16_t> values(100000, 50);  // 200 columns of 500 samples
    values[5100] = 180;
    values[5200] = 600;
    values[5300] = -600;
    values[5400] = 10;
    std::vector<double> xs;
    std::vector<double> ys;
    DecimateCurve(*Samples(values), 0, values.size(), 200, xs, ys);
    std::vector<double> columnXs;
    std::vector<double> columnYs;
    for (size_t i = 0; i < xs.size(); ++i) {
        if (xs[i] >= 5000 && xs[i] < 5500) {
            columnXs.push_back(xs[i]);
            columnYs.push_back(ys[i]);
        }
    }
    EXPECT_EQ(columnXs, (std::vector<double>{5100, 5200, 5300, 5400}));
    EXPECT_EQ(columnYs, (std::vector<double>{180, 600, -600, 10}));
}

} // namespace
