#include "record/HistoryViewRange.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Span {
    double left;
    double right;
};

void ExpectView(const HistoryViewRange& view, Span expected)
{
    EXPECT_DOUBLE_EQ(view.Left(), expected.left);
    EXPECT_DOUBLE_EQ(view.Right(), expected.right);
}

TEST(HistoryViewRangeTest, PauseShowsTheLiveWindowOfTheHistory)
{
    struct Case {
        const char* name;
        uint64_t first;
        uint64_t end;
        Span shown;
    };
    const Case cases[] = {
        {"long history: its last 250", 0, 10000, {9750, 10000}},
        {"ring that dropped its start", 400000, 1000000, {999750, 1000000}},
        {"shorter than the window: from its first sample", 0, 100, {0, 250}},
        {"empty", 0, 0, {0, 250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HistoryViewRange view;
        view.Reset(c.first, c.end);
        ExpectView(view, c.shown);
    }
}

TEST(HistoryViewRangeTest, ZoomKeepsTheSampleUnderTheMouseAndStopsAtItsLimits)
{
    HistoryViewRange view;
    view.Reset(0, 10000);
    // Zooming in a quarter of the way across: sample 9812.5 stays a quarter of the way across.
    view.Zoom(0.5, 0.25);
    ExpectView(view, {9812.5 - 31.25, 9812.5 + 93.75});

    for (int i = 0; i < 50; ++i)
        view.Zoom(0.5, 0.5);
    EXPECT_DOUBLE_EQ(view.Span(), HistoryViewRange::kMinSpan);

    for (int i = 0; i < 50; ++i)
        view.Zoom(2, 0.5);
    ExpectView(view, {0, 10000});  // the whole history, never past either end

    HistoryViewRange shortView;
    shortView.Reset(0, 40);
    shortView.Zoom(4, 0.5);
    ExpectView(shortView, {0, HistoryViewRange::kLiveSpan});
    shortView.Zoom(0, 0.5);  // a zero factor is ignored
    ExpectView(shortView, {0, HistoryViewRange::kLiveSpan});
}

TEST(HistoryViewRangeTest, PanStaysInsideWhatTheHistoryHolds)
{
    HistoryViewRange view;
    view.Reset(1000, 5000);
    view.Pan(-2);  // two widths back
    ExpectView(view, {4250, 4500});
    view.Pan(-100);
    ExpectView(view, {1000, 1250});
    view.Pan(100);
    ExpectView(view, {4750, 5000});

    // The ring drops old samples while paused: the view keeps its place as long as they are held.
    view.Pan(-4);
    ExpectView(view, {3750, 4000});
    view.Bound(2000, 6000);
    ExpectView(view, {3750, 4000});
    view.Bound(3900, 7000);
    ExpectView(view, {3900, 4150});
}

TEST(HistoryViewRangeTest, MouseShareMapsToTheSampleDrawnThere)
{
    HistoryViewRange view;
    view.Reset(0, 1000);  // samples 750 .. 999 across the plot
    struct Case {
        double share;
        std::optional<uint64_t> index;
    };
    const Case cases[] = {
        {0.0, 750}, {0.5, 875}, {0.999, 999}, {1.0, std::nullopt}, {-0.01, 747}, {-3.1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        EXPECT_EQ(view.IndexAt(c.share), c.index);
    }

    HistoryViewRange shortView;
    shortView.Reset(0, 100);  // 250 samples wide, only 100 held
    EXPECT_EQ(shortView.IndexAt(0.3), 75u);
    EXPECT_EQ(shortView.IndexAt(0.5), std::nullopt) << "past the newest sample";
}

} // namespace
