#pragma once
// A history kept aside as it is now: the samples its ring holds, in a history of their own that the
// session's next samples do not touch (a session's history kept as a comparison's reference).
#include "record/SampleHistory.h"

#include <memory>

// Null when the history holds no sample.
std::unique_ptr<SampleHistory> CopyHistory(const SampleHistory& history);
