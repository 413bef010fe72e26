// scan: every channel of the board streamed in turn for a dwell, each measured as stats measures
// one, the board's touch mask telling idle samples from touched ones.
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/Connection.h"
#include "cli/LinkStream.h"
#include "cli/ScanFormat.h"
#include "cli/StatsFormat.h"

#include <algorithm>
#include <chrono>

namespace {

// Hands the stream to the scan and the scan's channel choices back to the stream.
class ScanSink : public SampleSink {
public:
    ScanSink(std::vector<ScanTarget> targets, const ScanSettings& settings)
        : m_scan(std::move(targets), settings, [this](int channel) { m_wanted = channel; }, [] {
              return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count());
          })
    {
    }

    bool Put(const SampleRecord& record) override
    {
        m_scan.OnSample(record);
        return true;
    }
    // Measuring in memory never keeps the link waiting, so the link drops nothing for it.
    void Dropped(uint64_t) override {}
    int WantedChannel() const override { return m_wanted; }
    // A board that does not take a switch would keep the scan waiting for ever.
    bool Complete() const override { return m_scan.Finished() || m_scan.SwitchIgnored(); }

    ChannelScan& Scan() { return m_scan; }

private:
    int m_wanted = 0;
    ChannelScan m_scan;  // after m_wanted, which its selections set
};

std::vector<ScanTarget> Targets(const BoardTable& table)
{
    std::vector<ScanTarget> targets;
    for (int i = 0; i < table.count; ++i)
        targets.push_back({i + 1, table.threshold[i]});
    return targets;
}

} // namespace

ExitCode RunScan(const CliOptions& options, Reporter& reporter)
{
    const std::unique_ptr<Connection> connection = Connection::Open(options.link, reporter);
    if (!connection)
        return ExitCode::Device;
    BoardTable table;
    const ExitCode read = connection->Target().ReadTable(table);
    if (read != ExitCode::Ok)
        return read;
    if (table.count <= 0)
        return reporter.Fail(ExitCode::Device, "the board reports no channels to scan");

    ScanSettings settings;
    settings.dwellMs = options.dwellMs;
    // Without a time the scan makes its rounds; with one it goes round until the time is up.
    settings.rounds = options.seconds > 0 ? 0 : options.rounds;
    ScanSink sink(Targets(table), settings);
    sink.Scan().Start(table.current);
    const ExitCode streamed = StreamFromBoard(connection->Target(), options, sink, sink.WantedChannel());
    if (streamed != ExitCode::Ok)
        return streamed;
    if (sink.Scan().SwitchIgnored()) {
        return reporter.Fail(ExitCode::Device, "the board did not switch to channel " +
                                                   std::to_string(sink.Scan().ScannedChannel()));
    }

    const std::vector<ScanFigures> channels = sink.Scan().Figures();
    // A board that never answered is that, not channels without idle samples.
    const bool heard = std::any_of(channels.begin(), channels.end(),
                                   [](const ScanFigures& figures) { return figures.stats.samples > 0; });
    if (!heard)
        return reporter.Fail(ExitCode::Device, kNoSamplesText);
    for (const ScanFigures& figures : channels) {
        if (figures.stats.suggestionCrowded.value_or(false))
            reporter.Warn(CrowdedSuggestionText(figures.target.channel, figures.stats));
    }
    const ExitCode printed =
        PrintText(options.json ? FormatScanJson(table, channels) : FormatScanText(table, channels), reporter);
    if (printed != ExitCode::Ok)
        return printed;
    // Every channel is printed; one that could not be measured still fails the run, as in stats.
    for (const ScanFigures& figures : channels) {
        const int channel = figures.target.channel;
        if (figures.stats.samples == 0)
            return reporter.Fail(ExitCode::Device, "channel " + std::to_string(channel) +
                                                       " gave no samples: scan for longer");
        if (figures.stats.idleSamples == 0)
            return reporter.Fail(ExitCode::Device, NeverIdleText(channel, figures.stats));
    }
    return ExitCode::Ok;
}
