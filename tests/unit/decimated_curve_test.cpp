#include "record/DecimatedCurve.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<SampleRecord> Samples(const std::vector<int16_t>& values)
{
    std::vector<SampleRecord> records;
    for (size_t i = 0; i < values.size(); ++i)
        records.push_back(SampleRecord{i * 5, 1, values[i], 0});
    return records;
}

TEST(DecimatedCurveTest, FewSamplesAreDrawnAsTheyAre)
{
    std::vector<double> xs;
    std::vector<double> ys;
    DecimateCurve(Samples({3, -4, 7}), 500, 2, xs, ys);
    EXPECT_EQ(xs, (std::vector<double>{500, 501, 502}));
    EXPECT_EQ(ys, (std::vector<double>{3, -4, 7}));

    DecimateCurve({}, 0, 100, xs, ys);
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
    DecimateCurve(Samples(values), 0, 200, xs, ys);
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

} // namespace
