// stats: one channel streamed for a while and measured, the board's touch mask telling idle
// samples from touched ones.
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/LinkStream.h"
#include "cli/StatsFormat.h"

#include <vector>

namespace {

// Keeps each sample of the channel with the channel's bit of the mask it came with.
class TouchSampleCollector : public SampleSink {
public:
    explicit TouchSampleCollector(int channel) : m_bit(uint16_t(1u << (channel - 1))) {}

    bool Put(const SampleRecord& record) override
    {
        m_samples.push_back({record.sample, (record.touchMask & m_bit) != 0});
        return true;
    }
    // Appending to memory never keeps the link waiting, so the link drops nothing for it.
    void Dropped(uint64_t) override {}

    const std::vector<TouchSample>& Samples() const { return m_samples; }

private:
    const uint16_t m_bit;
    std::vector<TouchSample> m_samples;
};

} // namespace

ExitCode RunStats(const CliOptions& options, Reporter& reporter)
{
    TouchSampleCollector collector(options.channel);
    const ExitCode streamed = StreamFromLink(options, reporter, collector);
    if (streamed != ExitCode::Ok)
        return streamed;

    // A board that never answered is that, not a channel without idle samples.
    if (collector.Samples().empty())
        return reporter.Fail(ExitCode::Device, kNoSamplesText);
    const SignalStats stats = MeasureSignal(collector.Samples());
    if (stats.idleSamples == 0)
        return reporter.Fail(ExitCode::Device, NeverIdleText(options.channel, stats));
    if (stats.suggestionCrowded.value_or(false))
        reporter.Warn(CrowdedSuggestionText(options.channel, stats));
    return PrintText(options.json ? FormatStatsJson(options.channel, stats) : FormatStatsText(options.channel, stats),
                     reporter);
}
