// Chart ticks: the curve, the max and threshold lines with their labels, and when the lines move.
#include "ChartAxes.h"
#include "GuiTestSupport.h"
#include "LineLabels.h"
#include "debug/AxisTicks.h"

#include <wx/dcmemory.h>

#include <cmath>

#include <vector>

namespace {

const wxString kThresholdLabel = wxString::FromUTF8("触发阈值 ");
const wxString kMaxLabel = wxString::FromUTF8("最大 ");

// The lines as set up with the window, before any tick has drawn them.
const LayerShape kInitialMaxLine = HorizontalLine(1, 500, 0, "");
const LayerShape kInitialThresholdLine = HorizontalLine(1, 500, 50, "");

// Samples as the sample window holds them: x = 0, 2, 4 ...
void AppendSamples(MainFrame& frame, const std::vector<double>& ys, double firstX = 0)
{
    double x = firstX;
    for (double y : ys) {
        frame.AppendPoint(PlotPoint{x, y}, 0);
        x += 2;
    }
}

} // namespace

TEST_F(FrameTest, ChartStartsWithTwoUnlabelledDottedLinesAndNoCurve)
{
    MainFrameProbe p = Probe();
    EXPECT_FALSE(p.sampleLayer()->HasBBox()) << "a curve without samples";
    EXPECT_EQ(ShapeOf(p.maxLayer()), kInitialMaxLine);
    EXPECT_EQ(ShapeOf(p.thresholdLayer()), kInitialThresholdLine);

    struct Pen {
        const char* layer;
        mpLayer* shape;
        wxColour colour;
        int width;
        wxPenStyle style;
    };
    const Pen pens[] = {
        {"curve", p.sampleLayer(), wxColour(0, 255, 0), 2, wxPENSTYLE_SOLID},
        {"max line", p.maxLayer(), wxColour(255, 0, 0), 1, wxPENSTYLE_DOT},
        {"threshold line", p.thresholdLayer(), wxColour(0, 0, 255), 1, wxPENSTYLE_DOT},
    };
    for (const Pen& pen : pens) {
        SCOPED_TRACE(pen.layer);
        EXPECT_EQ(pen.shape->GetPen().GetColour(), pen.colour);
        EXPECT_EQ(pen.shape->GetPen().GetWidth(), pen.width);
        EXPECT_EQ(pen.shape->GetPen().GetStyle(), pen.style);
    }
}

TEST_F(FrameTest, OnePointMovesOnlyTheCurve)
{
    MainFrameProbe p = Probe();
    p.threshold()[0] = 120;
    AppendSamples(*frame, {77});
    frame->ReportStatus(wxString("failed"), true);
    for (int t = 0; t < 30; ++t)
        p.Tick();

    EXPECT_EQ(ShapeOf(p.sampleLayer()), (LayerShape{0, 0, 77, 77, ""}));
    EXPECT_EQ(ShapeOf(p.maxLayer()), kInitialMaxLine);
    EXPECT_EQ(ShapeOf(p.thresholdLayer()), kInitialThresholdLine);
    EXPECT_EQ(p.statusBar()->GetBackgroundColour(), wxColour(255, 135, 55)) << "no status change";
    EXPECT_EQ(p.statusTicks(), 250u);
    EXPECT_EQ(p.shownThreshold(), 0);
}

struct FirstLineUpdate {
    const char* name;
    int32_t threshold; // of the charted channel 1
    std::vector<double> samples;
    LayerShape maxLine; // after the update

    friend void PrintTo(const FirstLineUpdate& c, std::ostream* out) { *out << c.name; }
};

class ChartFirstLineUpdateTest : public FrameTest, public ::testing::WithParamInterface<FirstLineUpdate> {};

TEST_P(ChartFirstLineUpdateTest, TenthTickDrawsTheLinesAcrossTheWindow)
{
    const FirstLineUpdate& c = GetParam();
    MainFrameProbe p = Probe();
    p.threshold()[0] = c.threshold;
    AppendSamples(*frame, c.samples);

    for (int t = 1; t <= 9; ++t) {
        p.Tick();
        ASSERT_EQ(ShapeOf(p.maxLayer()), kInitialMaxLine) << "tick " << t;
        ASSERT_EQ(ShapeOf(p.thresholdLayer()), kInitialThresholdLine) << "tick " << t;
    }
    const double lastX = 2.0 * (c.samples.size() - 1);
    EXPECT_EQ(p.sampleLayer()->GetMinX(), 0);
    EXPECT_EQ(p.sampleLayer()->GetMaxX(), lastX);

    p.Tick();
    EXPECT_EQ(ShapeOf(p.thresholdLayer()),
              HorizontalLine(0, 499, c.threshold, kThresholdLabel + wxString::Format("%d", c.threshold)));
    EXPECT_EQ(ShapeOf(p.maxLayer()), c.maxLine);
    EXPECT_EQ(p.shownThreshold(), c.threshold);
}

INSTANTIATE_TEST_SUITE_P(
    Chart, ChartFirstLineUpdateTest,
    ::testing::Values(FirstLineUpdate{"threshold120", 120, {10, 87, 40}, HorizontalLine(0, 499, 87, kMaxLabel + "87")},
                      FirstLineUpdate{"negativeThreshold", -7, {3, 5}, HorizontalLine(0, 499, 5, kMaxLabel + "5")},
                      // The window's maximum never drops below 0, and 0 is what the max line was drawn for.
                      FirstLineUpdate{"maxZeroLeavesTheMaxLine", 200, {-20, -3, 0}, kInitialMaxLine}),
    [](const ::testing::TestParamInfo<FirstLineUpdate>& info) { return std::string(info.param.name); });

TEST_F(FrameTest, LinesAreExaminedEveryNinthTickAndTheThresholdOnlyOnRequest)
{
    MainFrameProbe p = Probe();
    p.threshold()[0] = 120;
    AppendSamples(*frame, {10, 87});
    for (int t = 1; t <= 10; ++t)
        p.Tick();
    ASSERT_EQ(ShapeOf(p.maxLayer()), HorizontalLine(0, 499, 87, kMaxLabel + "87"));

    // A higher sample raises the maximum at once, the line follows on the next examination (tick 19).
    AppendSamples(*frame, {150}, 4);
    p.threshold()[0] = 99;
    for (int t = 11; t <= 18; ++t) {
        p.Tick();
        ASSERT_EQ(ShapeOf(p.maxLayer()), HorizontalLine(0, 499, 87, kMaxLabel + "87")) << "tick " << t;
    }
    EXPECT_EQ(p.sampleWindow().WindowMax(), 150);
    p.Tick();
    EXPECT_EQ(ShapeOf(p.maxLayer()), HorizontalLine(0, 499, 150, kMaxLabel + "150"));
    // The table changed but nobody asked for the threshold line: it stays.
    EXPECT_EQ(ShapeOf(p.thresholdLayer()), HorizontalLine(0, 499, 120, kThresholdLabel + "120"));

    // Moving m_shownThreshold away from the drawn value asks for a redraw from the table.
    p.shownThreshold() = 0;
    for (int t = 20; t <= 27; ++t)
        p.Tick();
    EXPECT_EQ(ShapeOf(p.thresholdLayer()), HorizontalLine(0, 499, 120, kThresholdLabel + "120"));
    p.Tick();
    EXPECT_EQ(ShapeOf(p.thresholdLayer()), HorizontalLine(0, 499, 99, kThresholdLabel + "99"));
}

TEST_F(FrameTest, LineLabelsStandBesideThePlotApartFromEachOtherAndInside)
{
    MainFrameProbe p = Probe();
    mpWindow& plot = *p.plot();
    ASSERT_GT(plot.GetScrX(), 200);
    struct Case {
        const char* name;
        int32_t threshold;
        std::vector<double> samples;
    };
    // Lines one count apart would put the two labels on top of each other; a threshold above the
    // curve and one at the curve's floor put them at the plot's ends.
    const Case cases[] = {{"close", 86, {10, 87, 40}}, {"threshold on top", 250, {10, 87}}, {"at the floor", 10, {10, 87}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.threshold()[0] = c.threshold;
        p.shownThreshold() = static_cast<int16_t>(c.threshold + 1); // asks for the line to be redrawn
        AppendSamples(*frame, c.samples);
        for (int t = 0; t < 10; ++t)
            p.Tick();
        // The ticks fit the view at most once per repaint interval; the labels follow the view.
        FitChartToTicks(plot);

        wxBitmap bitmap(plot.GetScrX(), plot.GetScrY());
        wxMemoryDC dc(bitmap);
        TextExtents extents;
        const std::vector<LineLabelsLayer::Placed> labels = LineLabelsLayer::Place(dc, plot, extents);
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_EQ(labels[0].text, kMaxLabel + "87");
        EXPECT_EQ(labels[1].text, kThresholdLabel + wxString::Format("%d", c.threshold));
        EXPECT_FALSE(labels[0].box.Intersects(labels[1].box)) << "labels over each other";
        const wxRect area = PlotArea(plot);
        const wxRect chart(0, 0, plot.GetScrX(), plot.GetScrY());
        for (const LineLabelsLayer::Placed& label : labels) {
            SCOPED_TRACE(label.text.utf8_string());
            EXPECT_GT(label.box.GetLeft(), area.GetRight()) << "a label over the plot, where the curve runs";
            EXPECT_TRUE(chart.Contains(label.box)) << "a label cut off at the chart's edge";
            EXPECT_LE(std::abs(label.box.GetTop() + label.box.height / 2 -
                               plot.y2p(label.text == labels[0].text ? 87.0 : c.threshold)),
                      label.box.height + 2)
                << "a label away from its line";
        }
    }
}

TEST_F(FrameTest, ValueRangeEndsOnLabelledTicksAndHoldsTheLines)
{
    MainFrameProbe p = Probe();
    mpWindow& plot = *p.plot();
    p.threshold()[0] = 60;
    AppendSamples(*frame, {-23, 171, 160});
    for (int t = 0; t < 10; ++t)
        p.Tick();
    FitChartToTicks(plot);
    const wxRect area = PlotArea(plot);
    const double bottom = plot.p2y(area.GetTop() + area.height);
    const double top = plot.p2y(area.GetTop());
    const int64_t step = NiceTickStep(top - bottom, area.height, 2 * plot.GetCharHeight());
    EXPECT_LE(bottom, -23);
    EXPECT_GE(top, 171);
    EXPECT_NEAR(bottom / static_cast<double>(step), std::round(bottom / static_cast<double>(step)), 0.01);
    EXPECT_NEAR(top / static_cast<double>(step), std::round(top / static_cast<double>(step)), 0.01);
    EXPECT_LT(top - bottom, 171 + 23 + 2 * step) << "more than a step of room at either end";
}
