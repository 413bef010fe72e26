// A reference under the view: aligned at the start or at a marker, longer or shorter than the view,
// of the charted channel or of another, and its figures over the aligned window.
#include "record/CompareAlignment.h"
#include "record/ReferenceCurve.h"
#include "record/ReferenceMeasure.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kStepMs = 5;

// A stretch of samples every 5 ms of one channel; the value counts up from base by one a sample.
struct Stretch {
    uint64_t count;
    int channel;
    int base;
};

std::unique_ptr<SampleHistory> Samples(uint64_t startMs, const std::vector<Stretch>& stretches)
{
    auto history = std::make_unique<SampleHistory>(4096);
    uint64_t timeMs = startMs;
    for (const Stretch& stretch : stretches) {
        for (uint64_t i = 0; i < stretch.count; ++i, timeMs += kStepMs) {
            SampleRecord record;
            record.timeMs = timeMs;
            record.channel = stretch.channel;
            record.sample = static_cast<int16_t>(stretch.base + static_cast<int>(i));
            history->Append(record);
        }
    }
    return history;
}

MarkerList Markers(const std::vector<Marker>& markers)
{
    MarkerList list;
    for (const Marker& marker : markers)
        list.Add(marker.timeMs, marker.text);
    return list;
}

TEST(CompareAlignmentTest, AMarkerMeetsTheViewsMarkerOfTheSameTextAndOccurrence)
{
    const MarkerList view = Markers({{1000, "wet"}, {3000, ""}, {4000, "wet"}, {6000, "dry"}});
    const MarkerList reference = Markers({{200, "wet"}, {700, "wet"}, {900, ""}, {1500, "storm"}});
    struct Case {
        const char* name;
        size_t referenceMarker;
        std::optional<int64_t> offsetMs;
    };
    const Case cases[] = {
        {"first of its text", 0, 200 - 1000},
        {"second of its text meets the view's second", 1, 700 - 4000},
        {"an empty text meets an empty text", 2, 900 - 3000},
        {"a text the view lacks (yet)", 3, std::nullopt},
        {"no such reference marker", 4, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<CompareAlignment> alignment = CompareAlignment::AtMarker(view, reference, c.referenceMarker);
        ASSERT_EQ(alignment.has_value(), c.offsetMs.has_value());
        if (alignment) {
            EXPECT_EQ(alignment->OffsetMs(), *c.offsetMs);
        }
    }
    const CompareAlignment later = CompareAlignment::AtStart(0, 300);
    EXPECT_EQ(later.ReferenceMs(100), 400u);
    const CompareAlignment earlier = CompareAlignment::AtStart(300, 0);
    EXPECT_EQ(earlier.ReferenceMs(300), 0u);
    EXPECT_EQ(earlier.ReferenceMs(299), std::nullopt) << "before the reference's clock began";
}

// A run of the expected curve: the view's samples from..to (inclusive) carry the reference's
// values counting up from value.
struct CurveRun {
    uint64_t from;
    uint64_t to;
    int value;
};

TEST(CompareAlignmentTest, TheReferenceIsTracedUnderTheViewWhereItHasTheChartedChannel)
{
    // The view: 100 samples of channel 1 from 1000 ms, with a marker at its sample 40 (1200 ms).
    const auto view = Samples(1000, {{100, 1, 0}});
    const MarkerList viewMarkers = Markers({{1200, "wet"}});
    struct Case {
        const char* name;
        uint64_t referenceStartMs;
        std::vector<Stretch> reference;
        std::vector<Marker> referenceMarkers;  // aligned at the first when there is one
        int channel;
        std::vector<CurveRun> runs;
    };
    const Case cases[] = {
        {"at the start, longer than the view", 0, {{300, 1, 500}}, {}, 1, {{0, 99, 500}}},
        {"at the start, shorter: the curve ends with it", 0, {{30, 1, 500}}, {}, 1, {{0, 29, 500}}},
        // The reference's sample 200 (its marker at 1000 ms) stands under the view's sample 40.
        {"at a marker, the reference reaching back before the view", 0, {{300, 1, 500}}, {{1000, "wet"}}, 1,
         {{0, 99, 660}}},
        // The reference's marker stands 100 ms (20 samples) after its start: it begins at view sample 20.
        {"at a marker, the reference starting within the view", 0, {{50, 1, 500}}, {{100, "wet"}}, 1,
         {{20, 69, 500}}},
        {"another channel only: nothing to draw", 0, {{300, 2, 500}}, {}, 1, {}},
        {"the charted channel in two stretches: the curve breaks between", 0,
         {{20, 1, 500}, {30, 2, 600}, {50, 1, 700}}, {}, 1, {{0, 19, 500}, {50, 99, 700}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reference = Samples(c.referenceStartMs, c.reference);
        const MarkerList referenceMarkers = Markers(c.referenceMarkers);
        const CompareAlignment alignment = c.referenceMarkers.empty()
                                               ? CompareAlignment::AtStart(1000, c.referenceStartMs)
                                               : *CompareAlignment::AtMarker(viewMarkers, referenceMarkers, 0);
        // Sample i at x = 10 + 2i, as the live chart places its window.
        const std::vector<ReferenceRun> runs =
            TraceReference({*view, 0, 100, 10.0, 2.0, 1000}, *reference, alignment, c.channel);
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t r = 0; r < runs.size(); ++r) {
            ReferenceRun expected;
            for (uint64_t i = c.runs[r].from; i <= c.runs[r].to; ++i)
                expected.push_back({10.0 + 2.0 * static_cast<double>(i),
                                    static_cast<double>(c.runs[r].value + static_cast<int>(i - c.runs[r].from))});
            EXPECT_EQ(runs[r], expected) << "run " << r;
        }
        EXPECT_EQ(HoldsChannel(*reference, c.channel), !c.runs.empty());
    }
}

TEST(CompareAlignmentTest, AViewWiderThanItsPointsIsTracedEvenly)
{
    const auto view = Samples(0, {{1000, 1, 0}});
    const auto reference = Samples(0, {{1000, 1, 0}});
    const std::vector<ReferenceRun> runs =
        TraceReference({*view, 0, 1000, 0.0, 1.0, 100}, *reference, CompareAlignment::AtStart(0, 0), 1);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].size(), 100u);
    EXPECT_EQ(runs[0][1], (ReferencePoint{10.0, 10.0}));
    EXPECT_EQ(runs[0].back(), (ReferencePoint{990.0, 990.0}));
}

TEST(CompareAlignmentTest, TheReferencesFiguresAreThoseOfItsAlignedWindow)
{
    // Idle at 100 and 104 in turn, then a press at 160 from 500 ms; channel 2's samples between
    // do not count.
    auto reference = std::make_unique<SampleHistory>(4096);
    for (uint64_t i = 0; i < 200; ++i) {
        SampleRecord record;
        record.timeMs = i * kStepMs;
        record.channel = i % 10 == 9 ? 2 : 1;
        const bool pressed = record.timeMs >= 500;
        record.sample = static_cast<int16_t>(record.channel == 2 ? 900 : pressed ? 160 : 100 + 4 * (i % 2));
        record.touchMask = pressed ? 1 : 0;
        reference->Append(record);
    }
    // The view's window 2000..2995 ms with the reference's start at 2000: the whole reference.
    const SignalStats whole = MeasureReference(*reference, CompareAlignment::AtStart(2000, 0), 1, 2000, 2995);
    ASSERT_TRUE(whole.baseline && whole.noisePp && whole.delta);
    EXPECT_GE(*whole.baseline, 100.0);
    EXPECT_LE(*whole.baseline, 104.0);
    EXPECT_NEAR(*whole.delta, 160 - *whole.baseline, 1e-9);
    // Aligned so the window covers only its idle first 400 ms: no press in it.
    const SignalStats idle = MeasureReference(*reference, CompareAlignment::AtStart(2000, 0), 1, 2000, 2400);
    EXPECT_TRUE(idle.baseline.has_value());
    EXPECT_FALSE(idle.delta.has_value());
    // A window wholly before the reference starts measures nothing.
    const SignalStats before = MeasureReference(*reference, CompareAlignment::AtStart(5000, 0), 1, 2000, 2400);
    EXPECT_EQ(before.samples, 0u);
    EXPECT_EQ(MeasureReference(*reference, CompareAlignment::AtStart(0, 0), 3, 0, 995).samples, 0u)
        << "a channel the reference lacks";
}

} // namespace
