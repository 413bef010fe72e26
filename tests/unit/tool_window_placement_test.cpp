#include "shell/ToolWindowPlacement.h"

#include <gtest/gtest.h>

#include <ostream>

// Found by the test library's printer through the type's namespace.
static void PrintTo(const ScreenRect& rect, std::ostream* out)
{
    *out << rect.width << "x" << rect.height << "+" << rect.x << "+" << rect.y;
}

namespace {

bool Overlap(const ScreenRect& a, const ScreenRect& b)
{
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

TEST(ToolWindowPlacementTest, ToolOpensBesideTheMainWindowOrRoomIsMadeForIt)
{
    // The demo's key window: ten keys in two rows, or in five rows of two.
    const std::vector<PixelSize> layouts{{520, 140}, {230, 260}};
    const PixelSize minimum{1410, 860};
    constexpr int kGap = 8;
    struct Case {
        const char* name;
        ScreenRect area;
        ScreenRect main;
        ScreenRect expectedMain;
        ScreenRect expectedTool;
        size_t expectedLayout;
    };
    const Case cases[] = {
        {"RightOfIt", {0, 0, 2560, 1400}, {100, 50, 1410, 860}, {100, 50, 1410, 860}, {1518, 50, 520, 140}, 0},
        {"BelowItWhereTheRightHasNoRoom", {0, 27, 1920, 1053}, {0, 27, 1410, 860}, {0, 27, 1410, 860},
         {0, 895, 520, 140}, 0},
        {"RightOfItOnASecondDisplay", {1920, 0, 2560, 1400}, {2000, 50, 1410, 860}, {2000, 50, 1410, 860},
         {3418, 50, 520, 140}, 0},
        {"NarrowLayoutRightOfIt", {0, 0, 1920, 1050}, {0, 0, 1600, 960}, {0, 0, 1600, 960}, {1608, 0, 230, 260}, 1},
        // A first run's window on most of a 1920 x 1080 display: shortened, never under its minimum.
        {"MainShortenedToMakeRoomBelow", {0, 0, 1920, 1050}, {96, 52, 1728, 945}, {96, 0, 1728, 902},
         {96, 910, 520, 140}, 0},
        {"MainMovedLeftAndNarrowed", {0, 0, 1920, 900}, {96, 20, 1728, 880}, {0, 20, 1682, 880},
         {1690, 20, 230, 260}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenRect freeArea{c.main.x + 500, c.main.y + 150, 700, 300};
        const ToolPlacement placed = PlaceToolWindow(c.area, c.main, minimum, layouts, freeArea, kGap);
        EXPECT_EQ(placed.main, c.expectedMain);
        EXPECT_EQ(placed.tool, c.expectedTool);
        EXPECT_EQ(placed.layout, c.expectedLayout);
        EXPECT_FALSE(Overlap(placed.main, placed.tool));
        EXPECT_TRUE(c.area.Contains(placed.tool));
        EXPECT_GE(placed.main.width, minimum.width);
        EXPECT_GE(placed.main.height, minimum.height);
    }
}

TEST(ToolWindowPlacementTest, WithoutRoomOnTheDisplayTheToolCoversOnlyTheFreeArea)
{
    const std::vector<PixelSize> layouts{{520, 140}, {230, 260}};
    // A window filling a 2x-scaled 1920 x 1080 display; its chart is the free area.
    const ScreenRect area{0, 0, 960, 540};
    const ScreenRect main = area;
    struct Case {
        const char* name;
        ScreenRect freeArea;
        ScreenRect expectedTool;
        size_t expectedLayout;
    };
    const Case cases[] = {
        {"WideLayoutFits", {420, 100, 530, 300}, {430, 100, 520, 140}, 0},
        {"OnlyTheNarrowFits", {420, 100, 300, 300}, {490, 100, 230, 260}, 1},
        // Neither fits: the last layout at the free area's corner, kept on the display.
        {"NoneFits", {420, 400, 200, 60}, {390, 280, 230, 260}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolPlacement placed = PlaceToolWindow(area, main, {960, 540}, layouts, c.freeArea, 8);
        EXPECT_EQ(placed.main, main);
        EXPECT_EQ(placed.tool, c.expectedTool);
        EXPECT_EQ(placed.layout, c.expectedLayout);
    }
}

} // namespace
