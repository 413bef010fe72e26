#include "record/TouchSpans.h"

#include <algorithm>
#include <cstddef>

std::vector<std::vector<TouchSpan>> FindTouchSpans(const SampleHistory& history, uint64_t first, uint64_t end,
                                                   int channels)
{
    std::vector<std::vector<TouchSpan>> spans(channels > 0 ? static_cast<size_t>(channels) : 0);
    std::vector<bool> open(spans.size(), false);
    std::vector<SampleRecord> records;
    first = std::max(first, history.FirstIndex());
    end = std::min(end, history.EndIndex());
    for (uint64_t next = first; next < end; next += records.size()) {
        const uint64_t at = history.Read(next, static_cast<size_t>(std::min<uint64_t>(end - next, SampleHistory::kReadPieceRecords)), records);
        if (records.empty())
            break;
        for (size_t channel = 0; channel < spans.size(); ++channel) {
            std::vector<TouchSpan>& row = spans[channel];
            for (size_t i = 0; i < records.size(); ++i) {
                const bool set = channel < 16 && ((records[i].touchMask >> channel) & 1) != 0;
                const uint64_t index = at + i;
                if (set && !open[channel])
                    row.push_back(TouchSpan{index, index + 1});
                else if (set)
                    row.back().end = index + 1;
                open[channel] = set;
            }
        }
    }
    return spans;
}
