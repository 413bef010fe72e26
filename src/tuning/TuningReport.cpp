#include "tuning/TuningReport.h"

#include "tuning/MeasureText.h"

#include <cstdio>
#include <sstream>

namespace {

// The comment line is one line whatever the link's name holds.
std::string OneLine(std::string text)
{
    for (char& c : text) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return text;
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Channel numbers apart by blanks: a field that needs no quoting.
std::string CrosstalkList(const std::vector<int>& channels)
{
    std::string list;
    for (int channel : channels) {
        if (!list.empty())
            list += ' ';
        list += std::to_string(channel);
    }
    return list;
}

} // namespace

std::string OutcomeWord(const ChannelOutcome& outcome)
{
    switch (outcome.kind) {
    case OutcomeKind::Skipped:
        return "skipped";
    case OutcomeKind::NoPress:
        return "no press";
    case OutcomeKind::NoSignal:
        return "no signal";
    case OutcomeKind::Measured:
        break;
    }
    if (!outcome.stats.pass)
        return "-";
    return *outcome.stats.pass ? "pass" : "fail";
}

std::string BuildTuningReport(const ReportContext& context, const std::vector<ChannelOutcome>& outcomes,
                              const std::vector<ReportChannelRow>& rows)
{
    std::ostringstream out;
    out << "# link: " << OneLine(context.link) << "; date: " << OneLine(context.date)
        << "; pass_snr: " << Number(context.settings.passSnr)
        << "; threshold_fraction: " << Number(context.settings.thresholdFraction) << "\n";
    // The column names stay as first published, for scripts that read the report by name: delta is
    // the signal (touch level minus baseline), noise_pp the noise's peak to peak.
    out << "channel,mapping,baseline,noise_pp,delta,snr,result,threshold_before,current_threshold,"
           "suggested_threshold,suggestion_crowded,crosstalk\n";
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const ChannelOutcome& outcome = outcomes[i];
        const SignalStats& stats = outcome.stats;
        const ReportChannelRow row = i < rows.size() ? rows[i] : ReportChannelRow{};
        std::string crowded = "-";
        if (stats.suggestionCrowded)
            crowded = *stats.suggestionCrowded ? "yes" : "no";
        out << outcome.channel << ",TK" << row.mapping << ',' << MeasureText(stats.baseline) << ','
            << MeasureText(stats.noisePp) << ',' << MeasureText(stats.delta) << ',' << RatioText(stats.snr) << ','
            << OutcomeWord(outcome) << ',' << row.thresholdBefore << ',' << row.threshold << ','
            << MeasureText(stats.suggestedThreshold) << ',' << crowded << ',' << CrosstalkList(outcome.crosstalk) << "\n";
    }
    return out.str();
}
