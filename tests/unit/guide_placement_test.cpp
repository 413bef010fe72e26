// Where the tuning guide goes on the screen: beside the chart, on the display.
#include "tuning/GuidePlacement.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const ScreenRect& r, std::ostream* out)
{
    *out << "{" << r.x << "," << r.y << " " << r.width << "x" << r.height << "}";
}

namespace {

TEST(GuidePlacement, BesideTheChartOnTheDisplay)
{
    const ScreenRect display{0, 0, 1920, 1200};
    struct Case {
        const char* name;
        ScreenRect chart;
        int width, height;
        ScreenRect expected;
    };
    const Case cases[] = {
        {"RightOfTheChart", {100, 100, 900, 500}, 500, 300, {1008, 100, 500, 300}},
        {"NoRoomRightSoLeft", {800, 100, 900, 500}, 500, 300, {292, 100, 500, 300}},
        {"NoRoomEitherSideSoBelow", {300, 50, 1400, 500}, 500, 300, {300, 558, 500, 300}},
        {"NoRoomBelowSoAbove", {300, 700, 1400, 450}, 500, 300, {300, 392, 500, 300}},
        // Kept on the display: the chart's top lies higher than the display leaves room for.
        {"PushedUpOntoTheDisplay", {100, 1000, 900, 150}, 500, 300, {1008, 900, 500, 300}},
        // A chart that fills the display: the side that covers least of it, still on the display.
        {"ChartFillsTheDisplay", {0, 0, 1920, 1100}, 900, 400, {0, 800, 900, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceBesideChart(c.chart, c.width, c.height, display), c.expected);
    }
}

TEST(GuidePlacement, KeepsToADisplayThatDoesNotStartAtTheOrigin)
{
    // A second display to the right of the first; the chart at its right edge.
    const ScreenRect display{1920, 0, 1280, 1024};
    EXPECT_EQ(PlaceBesideChart({2500, 100, 700, 400}, 500, 300, display), (ScreenRect{1992, 100, 500, 300}));
}

} // namespace
