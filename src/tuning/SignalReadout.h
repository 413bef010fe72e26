#pragma once
// The live measure under the chart: the charted channel's last 250 samples, split by that channel's
// bit of the board's touch mask, measured at most five times a second. Samples arrive on the
// delivering thread; the GUI thread takes the measure when it redraws the chart.
#include "debug/SampleFeed.h"
#include "tuning/SignalStats.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

// The four parts the readout shows, each "-" when nothing measured gives it.
struct ReadoutParts {
    std::string baseline;
    std::string noise;
    std::string delta;
    std::string snr;
    // The signal and the ratio are those of the last press, which is over: shown until the next.
    bool lastPress = false;
    // Whether the ratio meets the pass mark; absent with no ratio.
    std::optional<bool> pass;

    bool operator==(const ReadoutParts& other) const
    {
        return baseline == other.baseline && noise == other.noise && delta == other.delta && snr == other.snr &&
               lastPress == other.lastPress && pass == other.pass;
    }
};

ReadoutParts FormatReadout(const SignalStats& stats);

class SignalReadout : public SampleConsumer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kWindow = 250;
    // Five updates a second: faster than that the digits only flicker.
    static constexpr Clock::duration kMinInterval = std::chrono::milliseconds(200);

    void OnSample(const SampleRecord& record) override;
    // The measure of the window, unless the last one was handed out less than kMinInterval ago.
    // A key held longer than the window is measured against the channel's last idle level; once
    // the press has left the window, its signal and ratio stay until the next press.
    std::optional<ReadoutParts> TakeIfDue(Clock::time_point now);

private:
    mutable std::mutex m_lock; // the window below, filled by the delivering thread
    int m_channel = 0;
    unsigned m_windowGeneration = 0;  // counts the channel switches
    std::deque<TouchSample> m_window;
    // GUI thread only: what the channel showed before, forgotten with a switch.
    std::optional<Clock::time_point> m_lastTaken;
    unsigned m_measuredGeneration = 0;
    std::optional<SignalStats> m_lastIdle;
    std::optional<SignalStats> m_lastPress;
};
