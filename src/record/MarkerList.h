#pragma once
// The labelled moments of a session or of a recording: the operator's own and those the window adds
// by itself (a session started or ended, the link lost and found, a table written, the tuning
// guide's steps). Times are the samples' own (milliseconds since the session started), so a marker
// stands where the samples of its moment stand. Kept in time order. Used from one thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Marker {
    uint64_t timeMs = 0;
    std::string text;  // UTF-8, one line; may be empty

    bool operator==(const Marker& other) const { return timeMs == other.timeMs && text == other.text; }
};

class MarkerList {
public:
    // Adds a marker after any at the same time and returns it. A line end or other control
    // character in text becomes a space: a marker is one line of its file.
    const Marker& Add(uint64_t timeMs, std::string_view text);
    void Clear() { m_markers.clear(); }

    const std::vector<Marker>& All() const { return m_markers; }
    bool Empty() const { return m_markers.empty(); }
    // The last marker before timeMs and the first after it (none at timeMs itself); null when none.
    const Marker* Before(uint64_t timeMs) const;
    const Marker* After(uint64_t timeMs) const;

private:
    std::vector<Marker> m_markers;
};
