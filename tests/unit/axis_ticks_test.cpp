// The chart's tick steps and label places: nice integer steps for the pixels an axis has, ranges
// that end on labelled ticks, labels that keep clear of each other.
#include "debug/AxisTicks.h"
#include "debug/LabelPlacement.h"

#include <gtest/gtest.h>

namespace {

struct StepCase {
    double span;
    int pixels;
    int64_t step;
};

TEST(AxisTicks, StepIsTheSmallestNiceOneThatKeepsLabelsApart)
{
    constexpr int kSpacing = 30;
    const StepCase cases[] = {
        {170, 400, 20},   // 13.75 units per 30 px
        {170, 800, 10},   // a taller plot, finer steps
        {170, 200, 50},   // a shorter one, coarser
        {1200, 400, 100}, // spikes of ±600: 90 units
        {1200, 700, 100},
        {10, 400, 1},     // never below one count
        {0.5, 400, 1},
        {3, 20, 5},       // fewer pixels than one spacing
        {499, 900, 20},   // the X axis of 250 samples
        {499, 1800, 10},
        {65535, 300, 10000},
        {0, 400, 1},      // a flat curve
        {170, 0, 1},      // not laid out yet
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "span " << c.span << " over " << c.pixels << " px");
        EXPECT_EQ(NiceTickStep(c.span, c.pixels, kSpacing), c.step);
    }
}

struct RangeCase {
    double low, high;
    int pixels;
    AxisRange range;
};

TEST(AxisTicks, RangeEndsOnTicksOfTheStepChosenForItself)
{
    constexpr int kSpacing = 30;
    const RangeCase cases[] = {
        {0, 171, 400, {0, 180, 20}},
        {19, 171, 400, {0, 180, 20}},
        {-20, 87, 400, {-20, 90, 10}},      // a negative span
        {-600, 600, 400, {-600, 600, 100}}, // spikes both ways
        {-613, -7, 300, {-700, 0, 100}},    // all below zero
        {-3, -1, 400, {-3, -1, 1}},
        {50, 50, 400, {50, 51, 1}},         // a flat line still gets a range
        {170, 0, 400, {0, 180, 20}},        // ends given the wrong way round
        {0, 95, 145, {0, 100, 50}},         // 0..95 wants 20, but 0..100 wants 50
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.low << ".." << c.high << " over " << c.pixels << " px");
        const AxisRange range = NiceAxisRange(c.low, c.high, c.pixels, kSpacing);
        EXPECT_EQ(range.low, c.range.low);
        EXPECT_EQ(range.high, c.range.high);
        EXPECT_EQ(range.step, c.range.step);
        EXPECT_EQ(NiceTickStep(static_cast<double>(range.high - range.low), c.pixels, kSpacing), range.step)
            << "the axis drawing the range must choose the same step";
    }
}

TEST(AxisTicks, TicksAreTheMultiplesWithinTheShownRange)
{
    EXPECT_EQ(TicksWithin(-10, 100, 20), (std::vector<int64_t>{0, 20, 40, 60, 80, 100}));
    EXPECT_EQ(TicksWithin(-600, 600, 200), (std::vector<int64_t>{-600, -400, -200, 0, 200, 400, 600}));
    // Ends a rounding error short of a tick still show it.
    EXPECT_EQ(TicksWithin(-0.0000001, 99.9999999, 50), (std::vector<int64_t>{0, 50, 100}));
    EXPECT_EQ(TicksWithin(-9.5, -0.5, 5), (std::vector<int64_t>{-5}));
    EXPECT_TRUE(TicksWithin(1, 4, 5).empty());
}

struct PlacementCase {
    const char* name;
    std::vector<LabelSlot> labels;
    std::vector<int> tops;
};

TEST(LabelPlacement, LabelsStayNearTheirLinesWithoutOverlapInsideThePlot)
{
    constexpr int kTop = 0;
    constexpr int kBottom = 300;
    constexpr int kGap = 2;
    const PlacementCase cases[] = {
        {"apart", {{40, 16}, {200, 16}}, {40, 200}},
        {"close: the lower one moves down", {{100, 16}, {90, 16}}, {108, 90}},
        {"same height", {{100, 16}, {100, 16}}, {100, 118}},
        {"above the top", {{-8, 16}}, {0}},
        {"below the bottom", {{295, 16}}, {284}},
        {"close at the bottom: both move up", {{290, 16}, {292, 16}}, {266, 284}},
        {"close at the top", {{-8, 16}, {-6, 16}}, {0, 18}},
        {"more than fit stack from the top", {{0, 200}, {10, 200}}, {0, 202}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceLabels(c.labels, kTop, kBottom, kGap), c.tops);
    }
}

} // namespace
