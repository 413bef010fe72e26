// The guide's results kept by channel across its runs, with the thresholds from before adoption.
#include "tuning/TuningResults.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// An outcome told apart from others of its channel by its baseline.
ChannelOutcome Outcome(int channel, OutcomeKind kind, int baseline = 0)
{
    ChannelOutcome outcome{channel, kind, {}, {}};
    if (kind != OutcomeKind::Skipped)
        outcome.stats.baseline = baseline;
    return outcome;
}

struct Kept {
    int channel;
    OutcomeKind kind;
    std::optional<double> baseline;
    std::optional<int> thresholdBefore;

    bool operator==(const Kept& o) const
    {
        return channel == o.channel && kind == o.kind && baseline == o.baseline && thresholdBefore == o.thresholdBefore;
    }
};

std::vector<Kept> Shown(const TuningResults& results, int count)
{
    std::vector<Kept> shown;
    for (const TunedChannel& tuned : results.Channels(count))
        shown.push_back({tuned.outcome.channel, tuned.outcome.kind, tuned.outcome.stats.baseline, tuned.thresholdBefore});
    return shown;
}

TEST(TuningResults, ALaterRunReplacesOnlyTheChannelsItMeasured)
{
    TuningResults results;
    results.Merge({Outcome(1, OutcomeKind::Measured, 20), Outcome(2, OutcomeKind::Measured, 30),
                   Outcome(3, OutcomeKind::Skipped)});
    results.NoteAdoption(1, 50);
    // A re-measure of channel 2, then a second run that skips 1, finds no press on 2 and measures 3.
    results.Merge({Outcome(2, OutcomeKind::Measured, 31)});
    results.Merge({Outcome(1, OutcomeKind::Skipped), Outcome(2, OutcomeKind::NoPress, 32),
                   Outcome(3, OutcomeKind::Measured, 40)});
    // Adopted again over its adopted value: the threshold from before the first adoption stays.
    results.NoteAdoption(1, 70);
    results.NoteAdoption(3, 60);

    const std::vector<Kept> expected = {
        {1, OutcomeKind::Measured, 20.0, 50},
        {2, OutcomeKind::NoPress, 32.0, std::nullopt},
        {3, OutcomeKind::Measured, 40.0, 60},
    };
    EXPECT_EQ(Shown(results, 3), expected);
    // A board with fewer channels shows only its own.
    EXPECT_EQ(Shown(results, 2), std::vector<Kept>(expected.begin(), expected.begin() + 2));
}

} // namespace
