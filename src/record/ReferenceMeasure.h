#pragma once
// The reference's figures beside the readout's: its samples of the charted channel over the span of
// the view's window, as aligned, split by that channel's bit of the touch mask and measured as the
// readout measures its window.
#include "record/CompareAlignment.h"
#include "record/SampleHistory.h"
#include "tuning/SignalStats.h"

#include <cstdint>

// The view's window runs from viewFromMs to viewToMs.
SignalStats MeasureReference(const SampleHistory& reference, const CompareAlignment& alignment, int channel,
                             uint64_t viewFromMs, uint64_t viewToMs);
