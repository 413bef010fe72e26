// The axes drawn from their kept picture look exactly as the axes drawn afresh, and a new view
// draws them afresh.
#include "CachedAxes.h"
#include "ChartDrawing.h"
#include "GuiTestSupport.h"

#include <wx/image.h>

namespace {

wxImage DrawAxes(CachedScaleX& xAxis, mpWindow& window)
{
    return DrawOnClearedChart(window, [&](wxDC& dc) { xAxis.Plot(dc, window); });
}

TEST_F(FrameTest, KeptAxesPictureMatchesAFreshDrawingUntilTheViewChanges)
{
    MainFrameProbe probe = Probe();
    mpWindow& window = *probe.plot();
    CachedScaleX xAxis(wxEmptyString, mpALIGN_BOTTOM, true, mpX_NORMAL);
    ASSERT_GT(window.GetScrX(), 100);

    const wxImage fresh = DrawAxes(xAxis, window);
    const wxImage kept = DrawAxes(xAxis, window);
    EXPECT_TRUE(SamePixels(fresh, kept)) << "the kept picture must look like the drawn axes";

    // Another view (the curve grew): the labels differ, so the picture is drawn anew.
    window.Fit(-100, 400, -300, 900);
    const wxImage moved = DrawAxes(xAxis, window);
    EXPECT_FALSE(SamePixels(fresh, moved));
    CachedScaleX freshXAxis(wxEmptyString, mpALIGN_BOTTOM, true, mpX_NORMAL);
    EXPECT_TRUE(SamePixels(moved, DrawAxes(freshXAxis, window)));
}

} // namespace
