#pragma once
// A scan of every enabled channel: the stream is moved from channel to channel, dwelling a set time
// on each, and each channel keeps the measure of its own samples. The board streams one channel at
// a time, so this is how all keys are measured in one pass. No window code and no clock of its own:
// the owner selects the channels it is asked for and passes on every sample. A scan can also
// follow a stream whose channels someone else chose (a recording of a scan played back), measuring
// each channel as the stream comes to it.
#include "debug/SampleRecord.h"
#include "tuning/SignalStats.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

struct ScanSettings {
    static constexpr uint64_t kMinDwellMs = 200;
    static constexpr uint64_t kMaxDwellMs = 5000;

    // Time on each channel, from its first sample; clamped to kMinDwellMs..kMaxDwellMs.
    uint64_t dwellMs = 500;
    // Samples of a channel just selected that are left out while the board settles on it.
    size_t settleSamples = 5;
    // Whole passes over the channels before the scan finishes; 0: until stopped.
    int rounds = 0;
    SignalSettings signal;
};

// A channel to scan: its number (1-based) and the threshold it holds on the board.
struct ScanTarget {
    int channel = 0;
    int threshold = 0;
};

// What a scan knows of one channel. The stats hold the baseline and noise of all its idle samples
// kept, and the touch level, signal (delta) and SNR of its last press only.
struct ScanFigures {
    ScanTarget target;
    size_t visits = 0;  // dwells begun on the channel
    SignalStats stats;
    // Room of the board's threshold: above the idle maximum, and below the last press's touch level.
    // Negative when the threshold lies on the wrong side; absent while the part is unmeasured.
    std::optional<int> idleMargin;
    std::optional<double> touchMargin;
    // The channel's latest sample kept, and the highest sample of its last press.
    std::optional<int16_t> latest;
    std::optional<int16_t> pressPeak;
};

class ChannelScan {
public:
    using Select = std::function<void(int channel)>;
    using NowMs = std::function<uint64_t()>;
    // The samples kept per channel: about 15 s of a 200 samples/s stream, enough for a few presses.
    static constexpr size_t kKeptSamples = 3000;
    // A board still streaming another channel this long after a switch did not take it.
    static constexpr uint64_t kSwitchLimitMs = 3000;

    ChannelScan(std::vector<ScanTarget> targets, ScanSettings settings, Select select, NowMs nowMs);

    // Selects the first channel; charted is the channel to return to when the scan stops.
    void Start(int charted);
    // Measures whichever target channel the stream brings, from its first sample after a change of
    // channel on; selects nothing and never finishes.
    void Follow();
    // Selects the charted channel again, unless the scan never started or only follows.
    void Stop();
    // Ends the scan without selecting anything: another channel was chosen over its head.
    void Abandon() { m_running = false; }
    // A sample of the stream. Samples of another channel than the scanned one (still on their way
    // from before a switch) are left out; the dwell on a channel is over at its first sample past
    // the dwell time, and the next channel is then selected.
    void OnSample(const SampleRecord& record);

    bool Running() const { return m_running; }
    bool Following() const { return m_following; }
    // The scan has made the rounds it was asked for and selects no further channel.
    bool Finished() const { return m_finished; }
    // The channel selected last has given no sample within kSwitchLimitMs while others still came.
    bool SwitchIgnored() const { return m_switchIgnored; }
    int ScannedChannel() const;
    int CompletedRounds() const { return m_rounds; }
    // The figures of every target, in the targets' order, measured now.
    std::vector<ScanFigures> Figures() const;
    // The figures of the target at index (in the targets' order), measured now: a view that shows
    // them as they come measures again only the channels that had samples.
    ScanFigures FiguresAt(size_t index) const { return Measure(m_channels.at(index)); }
    size_t TargetCount() const { return m_channels.size(); }

private:
    struct ChannelState {
        ScanFigures figures;
        std::deque<TouchSample> samples;
    };

    void Visit(size_t index);
    // The channel at index becomes the one measured: its dwell begins with its next sample.
    void Enter(size_t index);
    // A sample of the channel measured now: ends its dwell or is kept.
    void Take(const SampleRecord& record);
    // Follow's way: the stream's own channel is the one measured.
    void FollowTo(int channel);
    ScanFigures Measure(const ChannelState& state) const;

    std::vector<ChannelState> m_channels;
    const ScanSettings m_settings;
    const Select m_select;
    const NowMs m_nowMs;
    size_t m_current = 0;
    size_t m_settling = 0;  // samples still to leave out on the current channel
    std::optional<uint64_t> m_dwellStart;  // the first sample of the current dwell
    uint64_t m_selectedAt = 0;
    bool m_switchIgnored = false;
    int m_charted = 0;
    int m_rounds = 0;
    bool m_running = false;
    bool m_finished = false;
    bool m_following = false;
};
