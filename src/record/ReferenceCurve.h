#pragma once
// The reference's curve under a stretch of the view: for each view sample taken, the reference's
// sample nearest the aligned time, at that view sample's x, when it is of the charted channel.
// Before the reference's start, after its end, across a pause longer than kReferenceGapMs and while
// it charted another channel it has none: the curve breaks, so no line is drawn across a gap.
#include "record/CompareAlignment.h"
#include "record/SampleHistory.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Wider than a sample's spacing on either link (about 7 ms on the bridge, 5 ms on the simulated
// board), far narrower than any pause worth showing.
constexpr uint64_t kReferenceGapMs = 50;

// The view's samples [first, end); sample number i stands at x = xAtZero + i * xPerSample. At most
// maxPoints of them are taken, evenly spread, so a view across a whole long recording stays cheap.
struct ViewStretch {
    const SampleHistory& history;
    uint64_t first;
    uint64_t end;
    double xAtZero;
    double xPerSample;
    size_t maxPoints;
};

struct ReferencePoint {
    double x;
    double y;
    bool operator==(const ReferencePoint& other) const { return x == other.x && y == other.y; }
};
// An unbroken piece of the curve.
using ReferenceRun = std::vector<ReferencePoint>;

std::vector<ReferenceRun> TraceReference(const ViewStretch& view, const SampleHistory& reference,
                                         const CompareAlignment& alignment, int channel);

// Whether any of the history's records is of the channel.
bool HoldsChannel(const SampleHistory& history, int channel);
