#pragma once
// How a reference (a second recording, or a session's history kept aside) stands under the view it
// is compared with: its first sample at the view's start, or one of its markers at the view's marker
// of the same text, the same occurrence of that text counted in time order (so the third "水滴" of
// one capture meets the third of the other). Each side's times are its own milliseconds.
#include "record/MarkerList.h"

#include <cstddef>
#include <cstdint>
#include <optional>

class CompareAlignment {
public:
    // The reference's start at the view's start.
    static CompareAlignment AtStart(uint64_t viewStartMs, uint64_t referenceStartMs);
    // The reference's marker number referenceMarker (in time order) at the view's marker of the same
    // text and occurrence; none while the view has no such marker, or no such reference marker.
    static std::optional<CompareAlignment> AtMarker(const MarkerList& view, const MarkerList& reference,
                                                    size_t referenceMarker);

    // The reference's time that stands at the view's time; none before the reference's time 0.
    std::optional<uint64_t> ReferenceMs(uint64_t viewMs) const;
    // Reference time minus view time.
    int64_t OffsetMs() const { return m_offsetMs; }

private:
    explicit CompareAlignment(int64_t offsetMs) : m_offsetMs(offsetMs) {}
    int64_t m_offsetMs;
};
