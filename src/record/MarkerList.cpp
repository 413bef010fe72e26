/*
 * Keeps the markers sorted by time on every insertion, so that Before and After can find a
 * neighbour by binary search. Those two return pointers into the vector, and Add a reference,
 * which a later Add or Clear may leave dangling.
 */
#include "record/MarkerList.h"

#include <algorithm>

namespace {

// lower_bound passes the element first and upper_bound the value first, hence two comparisons.
bool EarlierThan(const Marker& marker, uint64_t timeMs)
{
    return marker.timeMs < timeMs;
}

bool LaterThan(uint64_t timeMs, const Marker& marker)
{
    return timeMs < marker.timeMs;
}

} // namespace

const Marker& MarkerList::Add(uint64_t timeMs, std::string_view text)
{
    Marker marker{timeMs, std::string(text)};
    for (char& c : marker.text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            c = ' ';
    }
    const auto at = std::upper_bound(m_markers.begin(), m_markers.end(), timeMs, LaterThan);
    return *m_markers.insert(at, std::move(marker));
}

const Marker* MarkerList::Before(uint64_t timeMs) const
{
    // With markers at 100, 200 and 200, Before(200) lands on the first 200 and steps back to 100.
    const auto at = std::lower_bound(m_markers.begin(), m_markers.end(), timeMs, EarlierThan);
    return at == m_markers.begin() ? nullptr : &*(at - 1);
}

const Marker* MarkerList::After(uint64_t timeMs) const
{
    const auto at = std::upper_bound(m_markers.begin(), m_markers.end(), timeMs, LaterThan);
    return at == m_markers.end() ? nullptr : &*at;
}
