#pragma once
// The guided tuning of every key of a board, one channel after the other: record the key idle,
// wait for the operator's finger, record the press, wait for the release. The operator's steps
// decide what is idle and what is touched, not the board's touch mask, which depends on the very
// thresholds being tuned. While a key is held the mask is still watched: another channel that
// fires then is crosstalk (or a threshold set too low there). Before the press, though, another
// channel firing without the prompted one is the wrong key pressed: it is named, and no press of
// the prompted key is taken from the signal until it is let go. A touch while the keys should be
// idle starts the idle recording again, from the samples taken once the key has had time to settle.
// Time is given by the caller, so the guide runs as fast as a test drives it.
#include "debug/SampleRecord.h"
#include "tuning/SignalStats.h"

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

enum class GuideStep {
    Idle,        // "release all keys": the idle samples are recorded; a touch starts them again
    WaitPress,   // "hold key K": waiting for a clear rise above the idle band
    RecordPress, // the press is recorded
    Release,     // waiting for the signal to fall back
    Finished,
    Cancelled,
};

struct GuideTimings {
    std::chrono::milliseconds idle{2000};
    std::chrono::milliseconds pressWait{10000};
    std::chrono::milliseconds press{1500};
    std::chrono::milliseconds releaseWait{10000};
};

enum class OutcomeKind {
    Measured, // idle and press recorded
    NoPress,  // no clear rise came within the wait: only the idle part is measured
    NoSignal, // no sample of the channel arrived while idle
    Skipped,
};

struct ChannelOutcome {
    int channel = 0; // 1-based
    OutcomeKind kind = OutcomeKind::Skipped;
    SignalStats stats;
    std::vector<int> crosstalk; // 1-based channels whose touch bit set while only this key was held
};

class TuningGuide {
public:
    using Clock = std::chrono::steady_clock;
    // The rise that counts as a finger: this many samples in a row, at least the idle band's width
    // (and at least kMinClearRise) above the idle maximum. One noisy sample is not a press.
    static constexpr int kMinClearRise = 10;
    static constexpr int kRunForEdge = 3;
    // A key let go ramps down for tens of milliseconds after its touch bit clears. The samples taken
    // this long after the last touched one are not idle yet: on a late poll a single one of them
    // lies just above the noise, where nothing tells it from the idle band.
    static constexpr uint64_t kTouchSettleMs = 100;

    // selectChannel is called with the 1-based channel to chart each time the guide moves to one.
    TuningGuide(int channelCount, std::function<void(int channel)> selectChannel, SignalSettings settings = {},
                GuideTimings timings = {});

    // Every channel of the board, or only the given ones (1-based, in that order).
    void Start(Clock::time_point now);
    void Start(Clock::time_point now, const std::vector<int>& channels);
    // A record of any channel; only the charted channel's records count.
    void OnSample(const SampleRecord& record, Clock::time_point now);
    // Ends recordings and waits whose time is up.
    void Tick(Clock::time_point now);
    // Leaves the current channel without a measure (a release still being waited for keeps it).
    void Skip(Clock::time_point now);
    void Cancel();

    GuideStep Step() const { return m_step; }
    // 1-based channel being tuned (the last one once finished).
    int Channel() const { return m_channel; }
    int ChannelCount() const { return m_channelCount; }
    // How far the current step has gone through its time, 0..1.
    double Progress(Clock::time_point now) const;
    std::optional<int16_t> LiveValue() const { return m_liveValue; }
    // Crosstalk seen so far with the current key.
    const std::vector<int>& Crosstalk() const { return m_crosstalk; }
    // The 1-based channel whose key is pressed instead of the prompted one, while it is.
    std::optional<int> WrongKey() const { return m_wrongKey; }
    // How often a touch has started the current channel's idle recording again.
    int IdleRestarts() const { return m_idleRestarts; }
    // This run's channels, in the order they were done.
    const std::vector<ChannelOutcome>& Outcomes() const { return m_outcomes; }
    const SignalSettings& Settings() const { return m_settings; }

private:
    void BeginChannel(int channel, Clock::time_point now);
    void EnterStep(GuideStep step, Clock::time_point now);
    void EndIdle(Clock::time_point now);
    // A key touched while all should be idle: a touch bit set that was clear when the channel began
    // (or has cleared since), or a bit set then that clears (a finger that was there leaves). A bit
    // set all along (a threshold below the idle level) is no touch.
    bool TouchBitsMoved(uint16_t touchMask);
    void RestartIdle(Clock::time_point now);
    void FinishChannel(OutcomeKind kind, Clock::time_point now);
    void WatchCrosstalk(uint16_t touchMask);
    // The lowest other channel touched since the channel began while the prompted one is not.
    std::optional<int> OtherKeyPressed(uint16_t touchMask) const;
    std::chrono::milliseconds StepTime() const;

    const int m_channelCount;
    const std::function<void(int)> m_selectChannel;
    const SignalSettings m_settings;
    const GuideTimings m_timings;

    GuideStep m_step = GuideStep::Idle;
    std::vector<int> m_plan; // the channels of this run
    size_t m_planIndex = 0;
    int m_channel = 0;
    Clock::time_point m_stepStart{};
    std::vector<TouchSample> m_samples; // this channel's idle, then pressed samples
    int m_riseLevel = 0;
    int m_edgeRun = 0;
    std::optional<uint16_t> m_settledMask; // the touch bits set since the channel began
    int m_idleRestarts = 0;
    std::optional<uint64_t> m_idleFromMs; // after a touch: the sample time the idle recording resumes at
    std::optional<int16_t> m_liveValue;
    std::vector<int> m_crosstalk;
    std::optional<int> m_wrongKey;
    std::vector<ChannelOutcome> m_outcomes;
};
