#include "cli/HidBoard.h"

#include "cli/BoardChannels.h"
#include "cli/PrintableText.h"
#include "cli/StreamProgress.h"
#include "debug/LinkWatch.h"
#include "debug/ReconnectWatch.h"

#include <chrono>
#include <thread>

namespace {

// The controller takes a command only 20 ms after the previous one, as in the window.
constexpr auto kStepPause = std::chrono::milliseconds(20);
// Sample polling period of the window's poll thread.
constexpr auto kPollPause = std::chrono::milliseconds(5);

} // namespace

HidBoard::HidBoard(std::shared_ptr<HidBackend> backend, const std::string& bridge, Reporter& reporter)
    : m_bridge(bridge), m_reporter(reporter), m_link(std::move(backend), m_feed, reporter)
{
    m_link.SelectBridge(bridge);
    m_feed.Subscribe(*this);
}

ExitCode HidBoard::Enter()
{
    m_away = false;
    if (!m_link.EnsureHidOpen())
        return m_reporter.Fail(ExitCode::Device, m_bridge.empty() ? "no HID bridge (0483:E75E) found"
                                                                  : "no HID bridge (0483:E75E) named " +
                                                                        PrintableText(m_bridge) + " found");
    // The controller's own words (a silent board, a refused status) follow in brackets.
    if (!m_link.Enter())
        return m_reporter.Fail(ExitCode::Device, "the board did not enter debug mode");
    return ExitCode::Ok;
}

ExitCode HidBoard::Leave(ExitCode result)
{
    if (m_away) {
        m_link.Close();
        return result;
    }
    const bool left = m_link.Leave();
    if (!left && result == ExitCode::Ok)
        return m_reporter.Fail(ExitCode::Device, "the board did not leave debug mode");
    return result;
}

ExitCode HidBoard::ReadTable(BoardTable& table)
{
    const ExitCode entered = Enter();
    if (entered != ExitCode::Ok)
        return entered;
    return Leave(ReadInSession(table));
}

ExitCode HidBoard::ReadChannels(BoardTable& table)
{
    if (!m_link.GetChannel(table.count, table.current))
        return m_reporter.Fail(ExitCode::Device, "the board did not report its channels");
    WarnIfCapped(m_link.Controller().ReportedChannelCount(), m_reporter);
    return ExitCode::Ok;
}

ExitCode HidBoard::ReadInSession(BoardTable& table)
{
    const TableRead read = m_link.ReadTable(table);
    if (read == TableRead::NoCount)
        return m_reporter.Fail(ExitCode::Device, "the board did not report its channels");
    WarnIfCapped(m_link.Controller().ReportedChannelCount(), m_reporter);
    if (read != TableRead::Read)
        return m_reporter.Fail(ExitCode::Device, "the board did not send its parameters");
    return ExitCode::Ok;
}

ExitCode HidBoard::ApplyTable(const BoardTable& table)
{
    std::this_thread::sleep_for(kStepPause);
    const ExitCode entered = Enter();
    if (entered != ExitCode::Ok)
        return entered;
    return Leave(ApplyInSession(table));
}

ExitCode HidBoard::ApplyInSession(const BoardTable& table)
{
    BoardTable whole;
    const ExitCode merged =
        WholeBoardTable(table, [this](BoardTable& board) { return ReadInSession(board); }, m_reporter, whole);
    if (merged != ExitCode::Ok)
        return merged;
    if (!m_link.WriteTable(whole, nullptr))
        return m_reporter.Fail(ExitCode::Device, "the board did not take the parameters");
    return ExitCode::Ok;
}

ExitCode HidBoard::Stream(const StreamRequest& request, SampleSink& sink)
{
    m_missedPolls = 0;
    const ExitCode entered = Enter();
    if (entered != ExitCode::Ok)
        return entered;
    return Leave(StreamInSession(request, sink));
}

ExitCode HidBoard::StreamInSession(const StreamRequest& request, SampleSink& sink)
{
    BoardTable table;
    const ExitCode counted = ReadChannels(table);
    if (counted != ExitCode::Ok)
        return counted;
    if (request.channel > 0) {
        if (request.channel > table.count) {
            return m_reporter.Fail(ExitCode::Usage, "--channel " + std::to_string(request.channel) +
                                                        ": the board has " + std::to_string(table.count) +
                                                        " channels");
        }
        if (!m_link.SetChannel(request.channel))
            return m_reporter.Fail(ExitCode::Device, "the board did not switch channels");
        table.current = request.channel;
    }
    m_streamed = request.channel;
    // Known before anything can be lost: a pulled bridge is no longer listed.
    const DeviceIdentity bridge = m_link.ChosenDevice().value_or(DeviceIdentity{});
    StreamProgress progress(request, sink);
    const ExitCode streamed = PollSamples(request, progress, bridge, sink);
    if (m_missedPolls > 0) {
        m_reporter.Warn(std::to_string(m_missedPolls) + " sample " + (m_missedPolls == 1 ? "read" : "reads") +
                        " timed out and " + (m_missedPolls == 1 ? "was" : "were") + " read again");
    }
    return streamed;
}

ExitCode HidBoard::PollSamples(const StreamRequest& request, StreamProgress& progress, const DeviceIdentity& bridge,
                               SampleSink& sink)
{
    // The window's rule: a time-out is polled again; the bridge gone, or nothing answered for a
    // while, is a lost link.
    LinkWatch watch;
    uint64_t failing = 0;  // polls of the current run of failures
    for (;;) {
        std::this_thread::sleep_for(kPollPause);
        // A sample read after the time is up or the stop is not part of the stream.
        if (progress.Done())
            return ExitCode::Ok;
        const ReadResult polled = m_link.ReadSample();
        const LinkWatch::Verdict verdict = watch.Record(polled, LinkWatch::Clock::now());
        if (verdict == LinkWatch::Verdict::Alive) {
            // The failures before this reply were ridden out.
            m_missedPolls += failing;
            failing = 0;
            SampleRecord record = m_polled;
            // The clock runs on through a reconnect: the gap shows in the time column.
            record.timeMs = progress.ElapsedMs();
            if (!sink.Put(record))
                return ExitCode::File;
            progress.Counted();
            const ExitCode followed = FollowSink(sink);
            if (followed != ExitCode::Ok)
                return followed;
            continue;
        }
        ++failing;
        if (verdict != LinkWatch::Verdict::Lost)
            continue;
        failing = 0;
        if (!request.reconnect) {
            return m_reporter.Fail(ExitCode::Device, polled == ReadResult::Gone
                                                         ? "the HID bridge was lost"
                                                         : "the board stopped answering the sample reads");
        }
        if (!AwaitReturn(request, progress, bridge))
            return ExitCode::Ok;
        watch = LinkWatch();
    }
}

ExitCode HidBoard::FollowSink(const SampleSink& sink)
{
    const int wanted = sink.WantedChannel();
    if (wanted <= 0 || wanted == m_streamed)
        return ExitCode::Ok;
    // The controller needs the bus quiet around a switch, as in the window.
    std::this_thread::sleep_for(kStepPause);
    if (!m_link.SetChannel(wanted))
        return m_reporter.Fail(ExitCode::Device, "the board did not switch channels");
    m_streamed = wanted;
    std::this_thread::sleep_for(kStepPause);
    return ExitCode::Ok;
}

bool HidBoard::AwaitReturn(const StreamRequest& request, StreamProgress& progress, const DeviceIdentity& lost)
{
    m_link.Close();
    m_reporter.Warn("the HID bridge was lost; waiting for it to return");
    ReconnectWatch watch;
    watch.Remember(lost);
    watch.Begin([this] { return m_link.DevicesPresent(); });
    constexpr auto kWatchPause = std::chrono::milliseconds(50);
    while (!progress.Done()) {
        std::this_thread::sleep_for(kWatchPause);
        const auto now = ReconnectWatch::Clock::now();
        const std::optional<DeviceIdentity> device = watch.DueTry(now);
        if (!device)
            continue;
        m_link.ChooseDevice(device->device);
        BoardTable table;
        const int32_t channel = request.channel;
        bool resumed = false;
        {
            // A try that fails is no failure of the run: the wait goes on.
            QuietFailures quiet(m_reporter);
            resumed = m_link.EnsureHidOpen() && m_link.Enter() && m_link.GetChannel(table.count, table.current) &&
                      (channel == 0 || m_link.SetChannel(channel));
        }
        if (resumed) {
            // A sink that wants another channel has it switched at the next sample.
            m_streamed = channel;
            m_reporter.Warn("the HID bridge is back; the stream goes on");
            return true;
        }
        m_link.Close();
        watch.TryFailed(now);
    }
    m_away = true;
    return false;
}
