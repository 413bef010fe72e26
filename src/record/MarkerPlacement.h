#pragma once
// Where markers stand on a stretch of a history: at the first sample at or after each marker's
// time, for the markers whose times the stretch spans. The chart and the timeline draw them there.
#include "record/MarkerList.h"
#include "record/SampleHistory.h"

#include <cstdint>
#include <vector>

struct PlacedMarker {
    uint64_t index;  // the sample number it stands at
    const Marker* marker;
};

// The markers from the first to the last sample time of [first, end) of history, in time order.
std::vector<PlacedMarker> PlaceMarkers(const SampleHistory& history, const MarkerList& markers, uint64_t first,
                                       uint64_t end);
