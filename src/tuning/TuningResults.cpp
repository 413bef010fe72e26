/*
 * Folds the outcomes of successive runs into one map keyed by channel and hands back a range of
 * it; an adoption is noted only for a channel that a merge has already entered.
 */
#include "tuning/TuningResults.h"

void TuningResults::Merge(const std::vector<ChannelOutcome>& outcomes)
{
    for (const ChannelOutcome& outcome : outcomes) {
        const auto found = m_channels.find(outcome.channel);
        // A new channel is entered even when skipped; replacing an outcome leaves thresholdBefore
        // untouched.
        if (found == m_channels.end())
            m_channels[outcome.channel] = {outcome, std::nullopt};
        else if (outcome.kind != OutcomeKind::Skipped)
            found->second.outcome = outcome;
    }
}

void TuningResults::NoteAdoption(int channel, int thresholdBefore)
{
    const auto found = m_channels.find(channel);
    if (found != m_channels.end() && !found->second.thresholdBefore)
        found->second.thresholdBefore = thresholdBefore;
}

std::vector<TunedChannel> TuningResults::Channels(int count) const
{
    std::vector<TunedChannel> channels;
    for (const auto& [channel, tuned] : m_channels) {
        if (channel >= 1 && channel <= count)
            channels.push_back(tuned);
    }
    return channels;
}
