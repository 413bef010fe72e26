#include "params/ChannelTableCheck.h"

#include <algorithm>

TableCheck CheckChannelTable(TableUse use, int channelCount, const ChannelValues& channelMap,
                             const ChannelValues& threshold)
{
    // The block and the header carry ten channels; a larger count must not reach past them.
    const int count = std::clamp(channelCount, 0, kChannelRows);
    if (count == 0 && use == TableUse::Export)
        return {TableFault::NoChannels, -1};
    for (int i = 0; i < count; ++i) {
        if (threshold[i] < kMinThreshold || threshold[i] > kMaxThreshold)
            return {TableFault::Threshold, i};
        if (channelMap[i] < 0 || channelMap[i] > kMaxChannelMapping)
            return {TableFault::Mapping, i};
    }
    return {};
}
