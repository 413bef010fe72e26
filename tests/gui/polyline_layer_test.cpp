// The live curve stroked once as a polyline looks as the chart library's polygon, which draws it a
// line at a time, on the chart's unsmoothed drawing: the same pixels in the pen's colour, but for
// single pixels where two lines meet (the polyline's join against two lines' caps).
#include "AliasedDrawingLayer.h"
#include "ChartDrawing.h"
#include "GuiTestSupport.h"
#include "PolylineLayer.h"


namespace {

// The curve alone, unsmoothed as the chart draws it.
wxImage DrawCurve(mpLayer& curve, mpWindow& window)
{
    return DrawOnClearedChart(window, [&](wxDC& dc) {
        AliasedDrawingLayer().Plot(dc, window);
        curve.Plot(dc, window);
    });
}

// Pixels in the colour, and how many of them have none in the other picture within one pixel.
struct InkComparison {
    int ink = 0;
    int strays = 0;
};

InkComparison CompareInk(const wxImage& picture, const wxImage& other, const wxColour& colour)
{
    const auto inked = [&colour](const wxImage& image, int x, int y) {
        return x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight() &&
               image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
               image.GetBlue(x, y) == colour.Blue();
    };
    InkComparison result;
    for (int y = 0; y < picture.GetHeight(); ++y) {
        for (int x = 0; x < picture.GetWidth(); ++x) {
            if (!inked(picture, x, y))
                continue;
            ++result.ink;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = inked(other, x + dx, y + dy);
            result.strays += near ? 0 : 1;
        }
    }
    return result;
}

TEST_F(FrameTest, CurveStrokedOnceLooksAsTheLibrarysLineByLineDrawing)
{
    MainFrameProbe probe = Probe();
    mpWindow& window = *probe.plot();
    ASSERT_GT(window.GetScrX(), 100);
    std::vector<double> noiseYs;
    for (int i = 0; i < 250; ++i)
        noiseYs.push_back(double((i * 37) % 23) - 11 + (i > 120 && i < 180 ? 140 : 0));
    const struct {
        const char* name;
        std::vector<double> ys;
    } curves[] = {
        {"250 points of noise with a touch", noiseYs},
        {"a flat curve", std::vector<double>(250, 18)},
        {"a one-sample spike", {0, 0, 0, 200, 0, 0, 0}},
        {"two points", {-50, 50}},
        {"one point", {7}},
    };
    const wxPen pen(wxColour(0, 255, 0), 2, wxPENSTYLE_SOLID);
    for (const auto& curve : curves) {
        std::vector<double> xs;
        for (size_t i = 0; i < curve.ys.size(); ++i)
            xs.push_back(2.0 * double(i));
        PolylineLayer once;
        once.SetPen(pen);
        once.setPoints(xs, curve.ys, false);
        mpPolygon lineByLine(wxEmptyString);
        lineByLine.SetPen(pen);
        lineByLine.setPoints(xs, curve.ys, false);
        window.Fit(-10, 510, -60, 220);
        const wxImage drawn = DrawCurve(once, window);
        const wxImage library = DrawCurve(lineByLine, window);
        const InkComparison ours = CompareInk(drawn, library, pen.GetColour());
        const InkComparison theirs = CompareInk(library, drawn, pen.GetColour());
        EXPECT_GT(ours.ink, 0) << curve.name << ": nothing drawn";
        EXPECT_EQ(ours.strays, 0) << curve.name;
        EXPECT_EQ(theirs.strays, 0) << curve.name;
        // Pixels filled in at the joins (about one in twenty), not a wider or narrower line.
        EXPECT_NEAR(ours.ink, theirs.ink, theirs.ink / 10) << curve.name;
    }
}

} // namespace
