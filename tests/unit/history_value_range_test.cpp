#include "record/HistoryValueRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

void ExpectSpan(const ValueSpan& span, double low, double high)
{
    EXPECT_DOUBLE_EQ(span.low, low);
    EXPECT_DOUBLE_EQ(span.high, high);
}

// The fitted range follows the samples inside -249..249 and the threshold; 5% of the height (at
// least 10) is added below, 12% above.
TEST(HistoryValueRangeTest, FittedRangeIgnoresSamplesOutsideTheValidBand)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        double threshold;
        double low;  // before the room is added
        double high;
    };
    const Case cases[] = {
        {"curve and threshold", {20, 35, 180, 22}, 60, 20, 180},
        {"threshold above the curve", {20, 30}, 90, 20, 90},
        {"spikes up and down", {20, 600, 35, 180, -700, 22}, 60, 20, 180},
        {"band edges belong to the band", {-249, 249, 250, -250}, 0, -249, 249},
        {"the int16 extremes", {32767, -32768, 40, 50}, 45, 40, 50},
        {"only spikes: the threshold", {500, -500}, 50, 50, 50},
        {"nothing", {}, 50, 50, 50},
        {"flat curve near the threshold", {52, 52}, 50, 50, 52},
        {"negative signal", {-120, -80, -100}, 30, -120, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ValueSpan fitted = FittedValueSpan(c.values, c.threshold);
        const double height = std::max(c.high - c.low, 10.0);
        ExpectSpan(fitted, c.low - 0.05 * height, c.high + 0.12 * height);
    }
}

TEST(HistoryValueRangeTest, ZoomKeepsTheValueUnderTheMouseUntilFittedAgain)
{
    const ValueSpan fitted{0, 200};
    HistoryValueRange range;
    EXPECT_FALSE(range.Zoomed());
    ExpectSpan(range.Shown(fitted), 0, 200);

    range.Zoom(0.5, 0.25, fitted);  // value 50 stays a quarter of the way up
    ExpectSpan(range.Shown(fitted), 25, 125);
    EXPECT_TRUE(range.Zoomed());
    // The zoomed range holds while the fitted one moves (the view pans onto other samples).
    ExpectSpan(range.Shown(ValueSpan{-10, 20}), 25, 125);
    range.Zoom(2, 1, fitted);  // zoom out about the top
    ExpectSpan(range.Shown(fitted), -75, 125);

    for (int i = 0; i < 40; ++i)
        range.Zoom(0.5, 0.5, fitted);
    EXPECT_DOUBLE_EQ(range.Shown(fitted).Height(), HistoryValueRange::kMinHeight);
    for (int i = 0; i < 40; ++i)
        range.Zoom(2, 0.5, fitted);
    EXPECT_DOUBLE_EQ(range.Shown(fitted).Height(), HistoryValueRange::kMaxHeight);
    const ValueSpan before = range.Shown(fitted);
    range.Zoom(0, 0.5, fitted);  // a zero factor is ignored
    ExpectSpan(range.Shown(fitted), before.low, before.high);

    range.Fit();
    EXPECT_FALSE(range.Zoomed());
    ExpectSpan(range.Shown(fitted), 0, 200);
}

TEST(HistoryValueRangeTest, ValuesOutsideTheRangeStandOnItsEdgeAndSpikesAreMarked)
{
    std::vector<double> values{40, 600, 55, -300, 120, 249, -250, 10};
    const std::vector<SpikeMark> spikes = ClipToSpan(values, ValueSpan{20, 100});
    EXPECT_EQ(values, (std::vector<double>{40, 100, 55, 20, 100, 100, 20, 20}));
    ASSERT_EQ(spikes.size(), 3u);
    EXPECT_EQ(spikes[0].index, 1u);
    EXPECT_TRUE(spikes[0].high);
    EXPECT_EQ(spikes[1].index, 3u);
    EXPECT_FALSE(spikes[1].high);
    EXPECT_EQ(spikes[2].index, 6u);
    EXPECT_FALSE(spikes[2].high);

    // Zoomed out past a spike, it is drawn where it is, still marked.
    std::vector<double> wide{40, 600};
    EXPECT_EQ(ClipToSpan(wide, ValueSpan{-1000, 1000}).size(), 1u);
    EXPECT_EQ(wide, (std::vector<double>{40, 600}));
}

} // namespace
