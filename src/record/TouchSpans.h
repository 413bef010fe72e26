#pragma once
// Where each channel's touch bit was set along a stretch of history: for the touch timeline under
// the chart, which draws one row of these spans per channel of the board. The stretch is read in
// pieces, so a view over a whole long recording never copies it.
#include "record/SampleHistory.h"

#include <cstdint>
#include <vector>

struct TouchSpan {
    uint64_t first = 0;  // sample number of the first record with the bit set
    uint64_t end = 0;    // one past the last

    bool operator==(const TouchSpan& other) const { return first == other.first && end == other.end; }
};

// Over the samples [first, end) that history holds; the result has one list per channel
// (channels entries, channel 1 first), each in order.
std::vector<std::vector<TouchSpan>> FindTouchSpans(const SampleHistory& history, uint64_t first, uint64_t end,
                                                   int channels);
