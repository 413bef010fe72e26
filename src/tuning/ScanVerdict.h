#pragma once
// How much room a channel's threshold has, as the scan measured it: the colour of its bar.
#include "tuning/ChannelScan.h"

enum class MarginVerdict {
    Unmeasured, // no idle sample yet
    Enough,     // at least a noise band of room on every side measured
    Short,      // less than a noise band of room on a side: noise or a lighter press may cross it
    Failing,    // the threshold lies on the wrong side of the idle maximum or of the last press
};

// The room is judged against the channel's own noise (its peak-to-peak, at least 1); a side not yet
// measured (no press made) is not judged.
MarginVerdict JudgeMargin(const ScanFigures& figures);
