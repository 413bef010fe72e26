#pragma once
// The guided tuning's result as a CSV report: a comment line with the link, the date and the
// measure's settings, one header line, one row per channel. UTF-8 text, LF line ends.
#include "tuning/TuningGuide.h"

#include <string>
#include <vector>

// What the window's table said of a channel when the report was made.
struct ReportChannelRow {
    int mapping = 0;   // the TK channel
    int threshold = 0; // the current threshold
    // The threshold before a suggestion was adopted into the row (the current one when none was).
    int thresholdBefore = 0;
};

struct ReportContext {
    std::string link; // how the board is reached, as the operator chose it
    std::string date; // when the guide ran
    SignalSettings settings;
};

// The pass/fail word of a channel: "pass", "fail", "no press", "no signal", "skipped", or "-" when a
// measured channel has no ratio.
std::string OutcomeWord(const ChannelOutcome& outcome);

// rows[i] belongs to outcomes[i].
std::string BuildTuningReport(const ReportContext& context, const std::vector<ChannelOutcome>& outcomes,
                              const std::vector<ReportChannelRow>& rows);
