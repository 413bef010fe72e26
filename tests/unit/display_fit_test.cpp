#include "shell/DisplayFit.h"

#include <gtest/gtest.h>

// Found by the test library's printer through the type's namespace.
static void PrintTo(const PixelSize& size, std::ostream* out)
{
    *out << size.width << "x" << size.height;
}

namespace {

struct Case {
    const char* name;
    PixelSize workArea;
    PixelSize frameExtra;
    PixelSize expected;
};

TEST(DisplayFitTest, MinimumClientSizeFitsTheWorkArea)
{
    const PixelSize wanted{1400, 800};
    const Case cases[] = {
        {"LargeDisplayChangesNothing", {1920, 1160}, {0, 60}, {1400, 800}},
        {"ExactFitChangesNothing", {1404, 880}, {4, 80}, {1400, 800}},
        // A common laptop screen: a 768-pixel display less a 27-pixel panel, menu and status bars.
        {"LaptopScreen", {1366, 741}, {10, 85}, {1356, 656}},
        {"OnlyTooNarrow", {1280, 1024}, {0, 60}, {1280, 800}},
        {"OnlyTooLow", {1600, 800}, {0, 60}, {1400, 740}},
        {"DecorationsLargerThanTheDisplay", {100, 50}, {120, 60}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CapMinimumClientSize(wanted, c.workArea, c.frameExtra), c.expected);
    }
}

TEST(DisplayFitTest, FirstOpeningTakesMostOfALargeDisplayAndAllOfASmallOne)
{
    struct Opening {
        const char* name;
        PixelSize minimumFrame;
        PixelSize workArea;
        PixelSize expected;
    };
    const Opening cases[] = {
        {"FullHd", {1410, 860}, {1920, 1050}, {1728, 945}},
        {"Large", {1410, 860}, {2560, 1400}, {2304, 1260}},
        // The share would be smaller than the minimum: the minimum, as before.
        {"ShareUnderTheMinimum", {1410, 860}, {1500, 920}, {1410, 860}},
        {"ShareUnderTheMinimumInOneDirection", {1410, 860}, {1700, 920}, {1530, 860}},
        // A minimum capped to a small display's work area fills it.
        {"Laptop", {1366, 741}, {1366, 741}, {1366, 741}},
        {"MinimumLargerThanTheDisplay", {1410, 860}, {960, 540}, {960, 540}},
    };
    for (const Opening& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OpeningFrameSize(c.minimumFrame, c.workArea), c.expected);
    }
}

} // namespace
