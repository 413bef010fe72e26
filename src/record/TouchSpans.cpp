#include "record/TouchSpans.h"

#include <cstddef>

std::vector<std::vector<TouchSpan>> FindTouchSpans(const std::vector<SampleRecord>& records, uint64_t firstIndex,
                                                   int channels)
{
    std::vector<std::vector<TouchSpan>> spans(channels > 0 ? static_cast<size_t>(channels) : 0);
    for (size_t channel = 0; channel < spans.size(); ++channel) {
        std::vector<TouchSpan>& row = spans[channel];
        bool open = false;
        for (size_t i = 0; i < records.size(); ++i) {
            const bool set = channel < 16 && ((records[i].touchMask >> channel) & 1) != 0;
            const uint64_t index = firstIndex + i;
            if (set && !open)
                row.push_back(TouchSpan{index, index + 1});
            else if (set)
                row.back().end = index + 1;
            open = set;
        }
    }
    return spans;
}
