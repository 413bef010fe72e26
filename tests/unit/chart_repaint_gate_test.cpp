// When a chart tick repaints: only on a change of the curve, a line or the view, and never twice
// within the minimum interval.
#include "debug/ChartRepaintGate.h"

#include <gtest/gtest.h>

namespace {

using Clock = ChartRepaintGate::Clock;
using std::chrono::milliseconds;

const std::vector<double> kCurve{1, 2, 3};
const ChartView kView{0, 10, 2, 3};

TEST(ChartRepaintGate, RepaintsOnlyChangesAndNeverTwiceWithinTheInterval)
{
    // Before the first Painted call the gate has nothing to compare with, so even an ordinary
    // curve and view must be let through.
    ChartRepaintGate gate;
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(gate.ShouldRepaint(kCurve, kView, start)) << "the first tick paints";
    gate.Painted(kCurve, kView, start);

    const Clock::time_point later = start + ChartRepaintGate::kMinInterval;
    // The too-soon cases hold only while kMinInterval is longer than these 10 ms.
    const Clock::time_point soon = start + milliseconds(10);
    struct Case {
        const char* name;
        std::vector<double> curve;
        ChartView view;
        Clock::time_point when;
        bool repaint;
    };
    const Case cases[] = {
        {"nothing new", kCurve, kView, later + milliseconds(500), false},
        {"new samples", {1, 2, 4}, kView, later, true},
        {"new samples too soon", {1, 2, 4}, kView, soon, false},
        {"one more sample", {1, 2, 3, 4}, kView, later, true},
        {"zoomed by the operator", kCurve, ChartView{0, 10, 4, 3}, later, true},
        {"panned by the operator", kCurve, ChartView{5, 10, 2, 3}, later, true},
        {"zoomed, too soon", kCurve, ChartView{0, 10, 4, 3}, soon, false},
    };
    // Painted is not called between cases, so each one is judged against the paint at start. A
    // true answer alone must not move that baseline, or the later rows would fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gate.ShouldRepaint(c.curve, c.view, c.when), c.repaint);
    }
}

TEST(ChartRepaintGate, AMovedLineRepaintsOnceAndAThrottledChangeIsNotLost)
{
    ChartRepaintGate gate;
    const Clock::time_point start = Clock::now();
    gate.Painted(kCurve, kView, start);

    // Curve and view stay equal to the painted ones, so only this mark can ask for a repaint.
    gate.MarkChanged();
    // Being refused 1 ms after the paint must leave the mark set, since the check at next relies
    // on it.
    EXPECT_FALSE(gate.ShouldRepaint(kCurve, kView, start + milliseconds(1)));
    const Clock::time_point next = start + ChartRepaintGate::kMinInterval;
    ASSERT_TRUE(gate.ShouldRepaint(kCurve, kView, next)) << "the change waits for the interval, not lost";
    gate.Painted(kCurve, kView, next);
    // A full interval has passed again, so the refusal shows that Painted used up the mark, not
    // that the throttle held it back.
    EXPECT_FALSE(gate.ShouldRepaint(kCurve, kView, next + ChartRepaintGate::kMinInterval));
}

} // namespace
