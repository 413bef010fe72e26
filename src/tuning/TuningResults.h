#pragma once
// The guided tuning's results of a window, kept by channel across the runs of the guide: a run
// measures some channels again and leaves the others as an earlier run found them. The thresholds
// the rows had before a suggestion was adopted into them are kept beside the results.
#include "tuning/TuningGuide.h"

#include <map>
#include <optional>
#include <vector>

struct TunedChannel {
    ChannelOutcome outcome;
    // The row's threshold before the first suggestion adopted into it; none while none was.
    std::optional<int> thresholdBefore;
};

class TuningResults {
public:
    // A run's outcomes replace those of their channels; a channel the run skipped keeps an earlier
    // result.
    void Merge(const std::vector<ChannelOutcome>& outcomes);
    // Said before a suggestion replaces the channel's threshold; the first one said is kept.
    void NoteAdoption(int channel, int thresholdBefore);
    // The channels 1..count that have a result, in channel order.
    std::vector<TunedChannel> Channels(int count) const;

private:
    std::map<int, TunedChannel> m_channels;
};
