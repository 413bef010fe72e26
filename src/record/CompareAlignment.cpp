/*
 * Turns a time in the view into the matching time in the reference by adding one signed offset,
 * reference time minus view time. The offset comes from the two start times or from a pair of
 * markers with the same text.
 */
#include "record/CompareAlignment.h"

#include <vector>

namespace {

// The occurrence of the marker's text up to and including it (0 for its first).
size_t Occurrence(const std::vector<Marker>& markers, size_t index)
{
    size_t count = 0;
    for (size_t i = 0; i < index; ++i)
        count += markers[i].text == markers[index].text ? 1 : 0;
    return count;
}

} // namespace

CompareAlignment CompareAlignment::AtStart(uint64_t viewStartMs, uint64_t referenceStartMs)
{
    return CompareAlignment(static_cast<int64_t>(referenceStartMs) - static_cast<int64_t>(viewStartMs));
}

std::optional<CompareAlignment> CompareAlignment::AtMarker(const MarkerList& view, const MarkerList& reference,
                                                           size_t referenceMarker)
{
    const std::vector<Marker>& theirs = reference.All();
    if (referenceMarker >= theirs.size())
        return std::nullopt;
    const Marker& wanted = theirs[referenceMarker];
    // The third marker of a text pairs with the view's third of that text: skip starts at 2 and
    // reaches 0 there. If the view has fewer, nothing pairs.
    size_t skip = Occurrence(theirs, referenceMarker);
    for (const Marker& mine : view.All()) {
        if (mine.text != wanted.text)
            continue;
        if (skip == 0)
            return CompareAlignment(static_cast<int64_t>(wanted.timeMs) - static_cast<int64_t>(mine.timeMs));
        --skip;
    }
    return std::nullopt;
}

std::optional<uint64_t> CompareAlignment::ReferenceMs(uint64_t viewMs) const
{
    // With an offset of -3000, view time 5500 gives 2500, while 2000 gives -1000 and so no value.
    const int64_t at = static_cast<int64_t>(viewMs) + m_offsetMs;
    if (at < 0)
        return std::nullopt;
    return static_cast<uint64_t>(at);
}
