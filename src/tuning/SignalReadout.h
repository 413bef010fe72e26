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

// The four parts the readout shows, each "-" when the window cannot give it.
struct ReadoutParts {
    std::string baseline;
    std::string noise;
    std::string delta;
    std::string snr;

    bool operator==(const ReadoutParts& other) const
    {
        return baseline == other.baseline && noise == other.noise && delta == other.delta && snr == other.snr;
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
    std::optional<ReadoutParts> TakeIfDue(Clock::time_point now);

private:
    mutable std::mutex m_lock; // the window below, filled by the delivering thread
    int m_channel = 0;
    std::deque<TouchSample> m_window;
    // GUI thread only.
    std::optional<Clock::time_point> m_lastTaken;
};
