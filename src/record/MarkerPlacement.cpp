/*
 * Clamps the asked stretch to what the history holds, reads the times of its first and last
 * samples, and gives each marker between them a sample number. The results point into the caller's
 * MarkerList, so they hold only while that list is unchanged.
 */
#include "record/MarkerPlacement.h"

#include <algorithm>

std::vector<PlacedMarker> PlaceMarkers(const SampleHistory& history, const MarkerList& markers, uint64_t first,
                                       uint64_t end)
{
    std::vector<PlacedMarker> placed;
    if (markers.Empty())
        return placed;
    first = std::max(first, history.FirstIndex());
    end = std::min(end, history.EndIndex());
    if (first >= end)
        return placed;
    std::vector<SampleRecord> edge;
    // Read returns the index it started from; any other than the one asked for means that sample
    // cannot be had, and nothing is placed.
    if (history.Read(first, 1, edge) != first || edge.empty())
        return placed;
    const uint64_t fromMs = edge.front().timeMs;
    if (history.Read(end - 1, 1, edge) != end - 1 || edge.empty())
        return placed;
    const uint64_t toMs = edge.front().timeMs;
    for (const Marker& marker : markers.All()) {
        // Both ends count, so a marker at the very time of the last sample is still placed.
        if (marker.timeMs < fromMs || marker.timeMs > toMs)
            continue;
        placed.push_back({history.IndexAtTime(marker.timeMs), &marker});
    }
    return placed;
}
