// The axes drawn from their kept picture look exactly as the axes drawn afresh, and a new view
// draws them afresh.
#include "CachedAxes.h"
#include "GuiTestSupport.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

// Draws the axes onto a cleared picture of the chart's size, as a repaint does.
wxImage DrawAxes(CachedScaleX& xAxis, mpWindow& window)
{
    wxBitmap bitmap(window.GetScrX(), window.GetScrY());
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        xAxis.Plot(dc, window);
    }
    return bitmap.ConvertToImage();
}

bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

TEST_F(FrameTest, KeptAxesPictureMatchesAFreshDrawingUntilTheViewChanges)
{
    MainFrameProbe probe = Probe();
    mpWindow& window = *probe.plot();
    CachedScaleY yAxis(wxEmptyString, mpALIGN_LEFT, true);
    CachedScaleX xAxis(yAxis, wxEmptyString, mpALIGN_BOTTOM, true, mpX_NORMAL);
    ASSERT_GT(window.GetScrX(), 100);

    const wxImage fresh = DrawAxes(xAxis, window);
    const wxImage kept = DrawAxes(xAxis, window);
    EXPECT_TRUE(SamePixels(fresh, kept)) << "the kept picture must look like the drawn axes";

    // Another view (the curve grew): the labels differ, so the picture is drawn anew.
    window.Fit(-100, 400, -300, 900);
    const wxImage moved = DrawAxes(xAxis, window);
    EXPECT_FALSE(SamePixels(fresh, moved));
    CachedScaleY freshYAxis(wxEmptyString, mpALIGN_LEFT, true);
    CachedScaleX freshXAxis(freshYAxis, wxEmptyString, mpALIGN_BOTTOM, true, mpX_NORMAL);
    EXPECT_TRUE(SamePixels(moved, DrawAxes(freshXAxis, window)));
}

} // namespace
