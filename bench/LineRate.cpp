#include "LineRate.h"

#include "FrameStream.h"

#include "debug/SampleWindow.h"
#include "device/SerialFrame.h"
#include "device/SerialPort.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// An unpaced writer hands the pseudo-terminal this much at a time.
constexpr size_t kUnpacedBlockFrames = 400;
// The paced writer tops the line up this often.
constexpr auto kPaceStep = std::chrono::milliseconds(1);
// After the last frame is written, the receiver gets this long without progress to catch up.
constexpr auto kDrainQuiet = std::chrono::seconds(2);

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double CpuSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The sequence number rides in the touch mask word; the sample stays inside the valid band so the
// spike filter leaves it alone.
void AppendNumberedFrame(std::vector<uint8_t>& out, size_t sequence)
{
    AppendSampleFrame(out, 0, static_cast<int16_t>(int(sequence % 400) - 200),
                      static_cast<uint16_t>(sequence));
}

// What the program's reader thread does per chunk: recognise, then per sample frame the
// sample-record step and the window append of each batch of five.
class Receiver : public DeviceFrameHandler {
public:
    void Chunk(const uint8_t* data, size_t size)
    {
        if (!m_clockKnown) {
            pthread_getcpuclockid(pthread_self(), &m_cpuClock);
            m_firstChunk = Clock::now();
            m_cpuAtFirstChunk = CpuSeconds(m_cpuClock);
            m_clockKnown = true;
        }
        m_recognizer.Feed(data, size, *this);
    }

    void OnChannelSettings(const ChannelSettingsFrame&) override {}
    void OnChannelCount(const ChannelCountFrame&) override {}
    void OnSample(const SampleFrame& frame) override
    {
        if (frame.touchMask != static_cast<uint16_t>(m_expected))
            ++m_outOfSequence;
        m_expected = size_t(frame.touchMask) + 1;
        RecordSample(frame.sample, m_batch, m_batchCount, [this](const int16_t* samples, size_t n) {
            for (size_t i = 0; i < n; ++i)
                m_window.AppendPoint(PlotPoint{double(i), double(samples[i])}, 0);
        });
        m_decoded.fetch_add(1, std::memory_order_release);
    }

    size_t Decoded() const { return m_decoded.load(std::memory_order_acquire); }
    // Read only after the reader has been joined.
    size_t OutOfSequence() const { return m_outOfSequence; }
    bool ClockKnown() const { return m_clockKnown; }
    clockid_t CpuClock() const { return m_cpuClock; }
    Clock::time_point FirstChunk() const { return m_firstChunk; }
    double CpuAtFirstChunk() const { return m_cpuAtFirstChunk; }

private:
    SerialFrameRecognizer m_recognizer;
    std::array<int16_t, kBatchCapacity> m_batch{};
    uint8_t m_batchCount = 0;
    SampleWindow m_window;
    size_t m_expected = 0;
    size_t m_outOfSequence = 0;
    std::atomic<size_t> m_decoded{0};
    // Set by the reader on its first chunk, before the first decoded frame is published.
    bool m_clockKnown = false;
    clockid_t m_cpuClock{};
    Clock::time_point m_firstChunk;
    double m_cpuAtFirstChunk = 0;
};

bool WriteAllBlocking(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t put = write(fd, data, size);
        if (put > 0) {
            data += put;
            size -= size_t(put);
            continue;
        }
        if (put < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd pfd{fd, POLLOUT, 0};
        if (poll(&pfd, 1, 1000) <= 0)
            return false;
    }
    return true;
}

// Writes the frames in order; paced runs keep to the line's frame rate from the first frame on.
size_t WriteFrames(int master, const LineRateRun& run)
{
    const double rate = LineFramesPerSecond(run.baud);
    const Clock::time_point start = Clock::now();
    std::vector<uint8_t> block;
    size_t sent = 0;
    while (sent < run.frames) {
        size_t due = run.frames;
        if (run.paced) {
            std::this_thread::sleep_until(start + kPaceStep * (1 + int64_t(Seconds(Clock::now() - start) * 1000)));
            due = std::min(run.frames, size_t(Seconds(Clock::now() - start) * rate) + 1);
        } else {
            due = std::min(run.frames, sent + kUnpacedBlockFrames);
        }
        block.clear();
        for (size_t i = sent; i < due; ++i)
            AppendNumberedFrame(block, i);
        if (!WriteAllBlocking(master, block.data(), block.size()))
            break;
        sent = due;
    }
    return sent;
}

bool OpenPseudoTerminal(int& master, int& slave, std::string& slavePath)
{
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return false;
    termios raw{};
    char name[128] = {};
    if (tcgetattr(master, &raw) != 0 || (cfmakeraw(&raw), tcsetattr(master, TCSANOW, &raw)) != 0 ||
        ptsname_r(master, name, sizeof name) != 0) {
        close(master);
        close(slave);
        return false;
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    slavePath = name;
    return true;
}

} // namespace

double LineFramesPerSecond(int baud)
{
    return double(baud) / (kBitsPerByte * kSampleFrameBytes);
}

LineRateResult RunLineRate(const LineRateRun& run)
{
    LineRateResult result;
    int master = -1;
    int slave = -1;
    std::string slavePath;
    if (!OpenPseudoTerminal(master, slave, slavePath))
        return result;

    Receiver receiver;
    SerialPort port;
    result.opened = port.Open(slavePath, run.baud, 'N', 8, 1);
    if (result.opened) {
        port.SetReceivers([&receiver](const uint8_t* data, size_t size) { receiver.Chunk(data, size); },
                          nullptr);
        result.opened = port.StartReader();
    }
    if (result.opened) {
        result.sent = WriteFrames(master, run);
        Clock::time_point lastProgress = Clock::now();
        size_t seen = receiver.Decoded();
        while (seen < result.sent && Clock::now() - lastProgress < kDrainQuiet) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (receiver.Decoded() != seen) {
                seen = receiver.Decoded();
                lastProgress = Clock::now();
            }
        }
        // The reader is still alive here, so its CPU clock can be read from this thread.
        if (seen > 0 && receiver.ClockKnown()) {
            result.streamSeconds = Seconds(Clock::now() - receiver.FirstChunk());
            result.readerCpuSeconds = CpuSeconds(receiver.CpuClock()) - receiver.CpuAtFirstChunk();
        }
        port.StopReader();
        result.decoded = receiver.Decoded();
        result.outOfSequence = receiver.OutOfSequence();
    }
    port.Close();
    close(master);
    close(slave);
    return result;
}
