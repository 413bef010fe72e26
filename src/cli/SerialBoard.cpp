#include "cli/SerialBoard.h"

#include "cli/BoardChannels.h"
#include "cli/StreamProgress.h"
#include "debug/ReconnectWatch.h"

#include <algorithm>
#include <thread>

namespace {

// After the table, a sample frame names the streamed channel; the board sends one every 5 ms.
constexpr auto kCurrentChannelGrace = std::chrono::milliseconds(300);
constexpr auto kStreamWake = std::chrono::milliseconds(50);
// Samples waiting for a slow output; past this the oldest are dropped rather than memory grown.
constexpr size_t kMaxQueuedSamples = 8192;

bool StopRaised(const std::atomic<bool>* stop)
{
    return stop != nullptr && stop->load();
}

} // namespace

SerialBoard::SerialBoard(std::string device, int baud, Reporter& reporter)
    : m_device(std::move(device)), m_baud(baud), m_reporter(reporter),
      m_link(m_feed, reporter,
             {[this](const ChannelSettingsFrame& frame) { OnChannelSettings(frame); },
              [this](const ChannelCountFrame& frame) { OnChannelCount(frame); },
              nullptr,
              [this] { OnLost(); }})
{
    // The port named on the command line is looked at even where the machine's list lacks it.
    m_ports.Give({m_device}, true);
    m_link.SetPortLister([this] { return m_ports.Read(); });
    m_link.SetPort(m_device, m_baud);
    m_feed.Subscribe(*this);
}

SerialBoard::~SerialBoard()
{
    m_link.Close();
}

void SerialBoard::OnChannelSettings(const ChannelSettingsFrame& frame)
{
    // Indices past the table's rows are dropped: they must never write outside it.
    if (frame.channelIndex >= kChannelRows)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    m_table.mapping[frame.channelIndex] = frame.mapping;
    m_table.threshold[frame.channelIndex] = frame.threshold;
    m_settingsSeen.set(frame.channelIndex);
    m_changed.notify_all();
}

void SerialBoard::OnChannelCount(const ChannelCountFrame& frame)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // The count is one byte on the line: 0x80 is 128 channels, not -128.
    m_reportedCount = static_cast<uint8_t>(frame.count);
    m_countSeen = true;
    m_changed.notify_all();
}

void SerialBoard::OnSample(const SampleRecord& record)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_table.current = record.channel;
    if (m_samples.size() == kMaxQueuedSamples) {
        m_samples.pop_front();
        ++m_droppedSamples;
    }
    m_samples.push_back({Clock::now(), record});
    m_changed.notify_all();
}

void SerialBoard::OnLost()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_lost = true;
    m_changed.notify_all();
}

ExitCode SerialBoard::EnsureOpen()
{
    if (m_link.IsOpen())
        return ExitCode::Ok;
    if (!m_link.Open(m_device, m_baud)) {
        return m_reporter.Fail(ExitCode::Device, "cannot open serial port " + m_device + " at " +
                                                     std::to_string(m_baud) + " baud");
    }
    return ExitCode::Ok;
}

ExitCode SerialBoard::PortLost()
{
    return m_reporter.Fail(ExitCode::Device, "serial port " + m_device + " lost");
}

ExitCode SerialBoard::BeginSession()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_table = BoardTable{};
        m_countSeen = false;
        m_reportedCount = 0;
        m_settingsSeen.reset();
        m_lost = false;
        m_samples.clear();
        m_droppedSamples = 0;
    }
    const ExitCode opened = EnsureOpen();
    if (opened != ExitCode::Ok)
        return opened;
    // Frames an earlier session left unread must not be taken for this one's table: the link
    // drops them as it starts its reader.
    if (!m_link.Start()) {
        EndSession();
        return PortLost();
    }
    return ExitCode::Ok;
}

void SerialBoard::EndSession()
{
    m_link.Stop();
}

bool SerialBoard::AwaitReply(std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready,
                             const std::atomic<bool>* stop)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(kBoardReplyLimitMs);
    // A signal handler cannot notify the wait, so it wakes in short slices to look at the stop flag.
    while (!ready() && !m_lost && !StopRaised(stop) && Clock::now() < deadline)
        m_changed.wait_until(lock, std::min(deadline, Clock::now() + kStreamWake));
    return ready();
}

ExitCode SerialBoard::AwaitTable(BoardTable& table, const std::atomic<bool>* stop)
{
    std::unique_lock<std::mutex> lock(m_lock);
    const auto complete = [this] {
        if (!m_countSeen)
            return false;
        for (int i = 0; i < ChannelsInTable(m_reportedCount); ++i) {
            if (!m_settingsSeen.test(static_cast<size_t>(i)))
                return false;
        }
        return true;
    };
    if (!AwaitReply(lock, complete, stop)) {
        if (m_lost)
            return PortLost();
        if (StopRaised(stop))
            return ExitCode::Ok;
        return m_reporter.Fail(ExitCode::Device, "no complete channel table from the board within " +
                                                     std::to_string(kBoardReplyLimitMs / 1000) + " s");
    }
    WarnIfCapped(m_reportedCount, m_reporter);
    m_table.count = ChannelsInTable(m_reportedCount);
    m_changed.wait_for(lock, kCurrentChannelGrace, [this] { return m_lost || m_table.current > 0; });
    table = m_table;
    return ExitCode::Ok;
}

ExitCode SerialBoard::ReadTable(BoardTable& table)
{
    const ExitCode begun = BeginSession();
    if (begun != ExitCode::Ok)
        return begun;
    const ExitCode result = AwaitTable(table, nullptr);
    EndSession();
    return result;
}

ExitCode SerialBoard::ApplyTable(const BoardTable& table)
{
    // The board's whole table first, in a session of its own: settings frames still on their way
    // would otherwise reach a verify read after the writes and pass for the new values. Every
    // channel the board has is written, the ones not given with the values it holds.
    BoardTable whole;
    const ExitCode merged =
        WholeBoardTable(table, [this](BoardTable& board) { return ReadTable(board); }, m_reporter, whole);
    if (merged != ExitCode::Ok)
        return merged;
    // The board takes the first parameter frame only a while after the stop frame that ended the
    // read's session; the link pauses after each frame.
    std::this_thread::sleep_for(SerialSessionLink::kParamFramePause);
    return m_link.WriteTable(whole, nullptr) ? ExitCode::Ok : PortLost();
}

ExitCode SerialBoard::Stream(const StreamRequest& request, SampleSink& sink)
{
    const ExitCode begun = BeginSession();
    if (begun != ExitCode::Ok)
        return begun;
    const ExitCode result = StreamInSession(request, sink);
    EndSession();
    // The reader has ended: the count is the session's last.
    sink.Dropped(m_droppedSamples);
    return result;
}

ExitCode SerialBoard::SelectStreamChannel(const StreamRequest& request)
{
    if (request.channel == 0)
        return ExitCode::Ok;
    BoardTable table;
    const ExitCode known = AwaitTable(table, request.stop);
    // A stop while the table is awaited ends the stream before its next sample.
    if (known != ExitCode::Ok || StopRaised(request.stop))
        return known;
    if (request.channel > table.count) {
        return m_reporter.Fail(ExitCode::Usage, "--channel " + std::to_string(request.channel) +
                                                    ": the board has " + std::to_string(table.count) +
                                                    " channels");
    }
    if (!m_link.SelectChannel(request.channel))
        return PortLost();
    return ExitCode::Ok;
}

ExitCode SerialBoard::StreamInSession(const StreamRequest& request, SampleSink& sink)
{
    // Known before anything can be lost: a pulled adapter is no longer listed.
    const DeviceIdentity device = m_link.ChosenDevice().value_or(DeviceIdentity{});
    const ExitCode selected = SelectStreamChannel(request);
    if (selected != ExitCode::Ok || StopRaised(request.stop))
        return selected;
    {
        // Samples from before the start (and the channel switch) are not part of the stream.
        std::lock_guard<std::mutex> lock(m_lock);
        m_samples.clear();
    }
    StreamProgress progress(request, sink);
    std::deque<TimedSample> batch;
    int streamed = request.channel;  // 0: the board's own
    while (!progress.Done()) {
        bool lost = false;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_changed.wait_for(lock, kStreamWake, [this] { return m_lost || !m_samples.empty(); });
            batch.swap(m_samples);
            lost = m_lost;
        }
        for (const TimedSample& timed : batch) {
            progress.Heard();
            const int channel = timed.record.channel;
            // Frames already on the line when the channel changed belong to the old channel.
            if (streamed > 0 && channel != streamed)
                continue;
            if (progress.Done())
                break;
            SampleRecord record = timed.record;
            // The stream's clock starts after the table and the switch, not with the link's reader,
            // and runs on through a reconnect: the gap shows in the time column.
            record.timeMs = progress.ElapsedMsAt(timed.arrived);
            if (!sink.Put(record))
                return ExitCode::File;
            progress.Counted();
            const int wanted = sink.WantedChannel();
            if (wanted > 0 && wanted != streamed) {
                // The rest of the batch came before the switch: the old channel's.
                if (!m_link.SelectChannel(wanted))
                    return PortLost();
                streamed = wanted;
            }
        }
        batch.clear();
        if (lost && !request.reconnect)
            return PortLost();
        if (lost) {
            const ExitCode back = AwaitReturn(request, progress, device);
            if (back != ExitCode::Ok)
                return back;
            // The session came back on the request's channel; a sink that wants another has it
            // switched at the next sample.
            streamed = request.channel;
            continue;
        }
        if (progress.SilentMs() > static_cast<uint64_t>(kBoardReplyLimitMs))
            return m_reporter.Fail(ExitCode::Device, "no samples from the board within " +
                                                         std::to_string(kBoardReplyLimitMs / 1000) + " s");
    }
    return ExitCode::Ok;
}

ExitCode SerialBoard::AwaitReturn(const StreamRequest& request, StreamProgress& progress, const DeviceIdentity& lost)
{
    m_link.Close();
    m_reporter.Warn("serial port " + m_device + " lost; waiting for it to return");
    ReconnectWatch watch;
    watch.Remember(lost);
    watch.Begin([this] { return m_link.DevicesPresent(); });
    while (!progress.Done()) {
        std::this_thread::sleep_for(kStreamWake);
        const auto now = ReconnectWatch::Clock::now();
        const std::optional<DeviceIdentity> device = watch.DueTry(now);
        if (!device)
            continue;
        uint64_t dropped = 0;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            dropped = m_droppedSamples;
        }
        m_device = device->device;
        m_link.ChooseDevice(m_device);
        // The session starts as the first did; the samples dropped so far still count. A try that
        // fails is no failure of the run: the wait goes on.
        bool resumed = false;
        {
            QuietFailures quiet(m_reporter);
            const bool begun = m_link.Open(m_device, m_baud) && BeginSession() == ExitCode::Ok;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_droppedSamples += dropped;
            }
            resumed = begun && SelectStreamChannel(request) == ExitCode::Ok;
        }
        if (resumed) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_samples.clear();
            m_reporter.Warn("serial port " + m_device + " is back; the stream goes on");
            progress.Heard();
            return ExitCode::Ok;
        }
        m_link.Close();
        watch.TryFailed(now);
    }
    return ExitCode::Ok;
}
