// The guided tuning driven by a scripted operator and a simulated stream, on a clock of its own.
#include "tuning/TuningGuide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = TuningGuide::Clock;

// A key's signal: idle it sweeps baseline - noise .. baseline + noise; a finger lifts it by rise.
struct Key {
    int baseline = 20;
    int noise = 3;
    int rise = 150;
};

// A key touched while the channel's idle is recorded, counted from the channel's start.
struct IdleTouch {
    int key = 1; // 1-based
    int atMs = 500;
    int forMs = 300;
    int rise = 150;
    bool setsBit = true; // a light touch may stay under the board's threshold
    // The lift of the one sample taken on the release's ramp once the bit has cleared: a real key
    // ramps down, and a late poll catches its foot just above the noise.
    int footRise = 0;
};

// How the operator answers the prompt of one channel.
struct Operator {
    std::optional<int> pressAfterMs = 400; // none: never presses
    int releaseAfterMs = 200;
    std::optional<IdleTouch> idleTouch{};
};

struct Expected {
    OutcomeKind kind;
    std::optional<bool> pass;
    std::vector<int> crosstalk;
    bool idleRestarted = false;
};

struct GuideCase {
    const char* name;
    std::vector<Key> keys;
    std::vector<Operator> operators;
    // Key (1-based) whose press also sets another channel's touch bit.
    std::optional<std::pair<int, int>> crosstalk;
    // The operator presses "跳过" on this channel once its step is reached, or "取消".
    std::optional<std::pair<int, GuideStep>> skipAt;
    std::optional<std::pair<int, GuideStep>> cancelAt;
    std::vector<Expected> expected;
    GuideStep end = GuideStep::Finished;
    // Touch bits the board reports all along (thresholds below the idle level).
    uint16_t stuckBits = 0;
    // The channels to measure; none: all of them.
    std::vector<int> only{};
};

// Streams the charted channel every 5 ms as a board would, with the keys held as the operator
// decides, until the guide ends.
class GuideRun {
public:
    explicit GuideRun(const GuideCase& c)
        : m_case(c), m_guide(int(c.keys.size()), [this](int channel) { Select(channel); })
    {
    }

    void Run()
    {
        if (m_case.only.empty())
            m_guide.Start(m_now);
        else
            m_guide.Start(m_now, m_case.only);
        for (int step = 0; step < 20000 && !Over(); ++step) {
            m_now += 5ms;
            Operate();
            if (Over())
                break;
            for (const SampleRecord& stale : m_stale)
                m_guide.OnSample(stale, m_now);
            m_stale.clear();
            m_guide.OnSample(Sample(), m_now);
            m_guide.Tick(m_now);
            NoteFinishTimes();
            int& restarts = m_idleRestarts[m_guide.Channel()];
            restarts = std::max(restarts, m_guide.IdleRestarts());
        }
    }

    TuningGuide& Guide() { return m_guide; }
    const std::vector<int>& Selected() const { return m_selected; }
    // When each channel's outcome appeared, counted from the start.
    const std::vector<Clock::duration>& FinishTimes() const { return m_finished; }
    // The most idle restarts seen on each channel (1-based index).
    const std::map<int, int>& IdleRestarts() const { return m_idleRestarts; }

private:
    bool Over() const { return m_guide.Step() == GuideStep::Finished || m_guide.Step() == GuideStep::Cancelled; }

    void Select(int channel)
    {
        // Samples of the old channel still on the line when the switch is made.
        if (!m_selected.empty()) {
            for (int i = 0; i < 5; ++i)
                m_stale.push_back({0, m_selected.back(), 240, 0xFFFF});
        }
        m_selected.push_back(channel);
        m_held.assign(m_case.keys.size(), false);
        m_channelStart = m_now;
    }

    // The key touched at this moment of the channel's idle, if any.
    const IdleTouch* IdleTouchNow() const
    {
        const Operator& op = m_case.operators[size_t(m_selected.back() - 1)];
        if (!op.idleTouch)
            return nullptr;
        const auto since = m_now - m_channelStart;
        const bool on = since >= std::chrono::milliseconds(op.idleTouch->atMs) &&
                        since < std::chrono::milliseconds(op.idleTouch->atMs + op.idleTouch->forMs);
        return on ? &*op.idleTouch : nullptr;
    }

    // The touch whose release ramp is sampled at this moment, the first sample after the touch.
    const IdleTouch* IdleFootNow() const
    {
        const Operator& op = m_case.operators[size_t(m_selected.back() - 1)];
        if (!op.idleTouch || op.idleTouch->footRise == 0)
            return nullptr;
        const auto end = m_channelStart + std::chrono::milliseconds(op.idleTouch->atMs + op.idleTouch->forMs);
        return m_now >= end && m_now < end + 5ms ? &*op.idleTouch : nullptr;
    }

    void Operate()
    {
        const int channel = m_guide.Channel();
        const GuideStep step = m_guide.Step();
        if (step != m_seenStep || channel != m_seenChannel) {
            m_seenStep = step;
            m_seenChannel = channel;
            m_stepSeenAt = m_now;
            if (m_case.skipAt && *m_case.skipAt == std::make_pair(channel, step))
                m_guide.Skip(m_now);
            if (m_case.cancelAt && *m_case.cancelAt == std::make_pair(channel, step))
                m_guide.Cancel();
        }
        const Operator& op = m_case.operators[size_t(channel - 1)];
        const auto since = m_now - m_stepSeenAt;
        if (step == GuideStep::WaitPress && op.pressAfterMs && since >= std::chrono::milliseconds(*op.pressAfterMs))
            m_held[size_t(channel - 1)] = true;
        if (step == GuideStep::Release && since >= std::chrono::milliseconds(op.releaseAfterMs))
            m_held[size_t(channel - 1)] = false;
    }

    SampleRecord Sample()
    {
        const int channel = m_selected.back();
        const Key& key = m_case.keys[size_t(channel - 1)];
        const int sweep = int(m_count++ % uint64_t(2 * key.noise + 1)) - key.noise;
        const IdleTouch* touch = IdleTouchNow();
        const IdleTouch* foot = IdleFootNow();
        const int lift = m_held[size_t(channel - 1)]        ? key.rise
                         : touch && touch->key == channel ? touch->rise
                         : foot && foot->key == channel   ? foot->footRise
                                                          : 0;
        uint16_t mask = m_case.stuckBits;
        if (touch && touch->setsBit)
            mask = uint16_t(mask | (1u << (touch->key - 1)));
        for (size_t k = 0; k < m_held.size(); ++k) {
            if (!m_held[k])
                continue;
            mask = uint16_t(mask | (1u << k));
            if (m_case.crosstalk && m_case.crosstalk->first == int(k + 1))
                mask = uint16_t(mask | (1u << (m_case.crosstalk->second - 1)));
        }
        const auto timeMs = static_cast<uint64_t>((m_now - m_start) / 1ms);
        return {timeMs, channel, int16_t(key.baseline + sweep + lift), mask};
    }

    void NoteFinishTimes()
    {
        while (m_finished.size() < m_guide.Outcomes().size())
            m_finished.push_back(m_now - m_start);
    }

    const GuideCase& m_case;
    TuningGuide m_guide;
    const Clock::time_point m_start{100s};
    Clock::time_point m_now = m_start;
    std::vector<int> m_selected;
    std::vector<bool> m_held;
    std::vector<SampleRecord> m_stale;
    uint64_t m_count = 0;
    GuideStep m_seenStep = GuideStep::Finished;
    int m_seenChannel = 0;
    Clock::time_point m_stepSeenAt{};
    std::vector<Clock::duration> m_finished;
    Clock::time_point m_channelStart{};
    std::map<int, int> m_idleRestarts;
};

TEST(TuningGuideTest, WalksEveryChannelAsTheOperatorAnswers)
{
    const Key clean{20, 3, 150};
    const Key noisy{30, 25, 130}; // a noise of 50 against a rise of 130
    const Operator prompt;
    const Operator absent{std::nullopt};
    const Operator touchedIdle{400, 200, IdleTouch{}};
    const Operator lightlyTouchedIdle{400, 200, IdleTouch{1, 500, 300, 40, false}};
    const Operator otherKeyTouchedIdle{400, 200, IdleTouch{2, 500, 300, 150, true}};
    const Operator releaseFootSampled{400, 200, IdleTouch{1, 500, 300, 150, true, 6}};
    // Held for most of the idle: its level is the bulk of the idle samples, only the bit tells.
    const Operator heldFromTheStart{400, 200, IdleTouch{1, 0, 1200, 150, true}};
    const GuideCase cases[] = {
        {"CleanKeys", {clean, clean}, {prompt, prompt}, {}, {}, {}, {{OutcomeKind::Measured, true, {}}, {OutcomeKind::Measured, true, {}}}},
        {"NoisyKeyFailsTheRatio", {clean, noisy}, {prompt, prompt}, {}, {}, {},
         {{OutcomeKind::Measured, true, {}}, {OutcomeKind::Measured, false, {}}}},
        {"NoPressWithinTheWait", {clean, clean}, {absent, prompt}, {}, {}, {},
         {{OutcomeKind::NoPress, std::nullopt, {}}, {OutcomeKind::Measured, true, {}}}},
        {"CrosstalkWithThePress", {clean, clean, clean}, {prompt, prompt, prompt}, std::make_pair(2, 3), {}, {},
         {{OutcomeKind::Measured, true, {}}, {OutcomeKind::Measured, true, {3}}, {OutcomeKind::Measured, true, {}}}},
        {"SkipWhileWaiting", {clean, clean}, {absent, prompt}, {}, std::make_pair(1, GuideStep::WaitPress), {},
         {{OutcomeKind::Skipped, std::nullopt, {}}, {OutcomeKind::Measured, true, {}}}},
        {"CancelEndsTheGuide", {clean, clean}, {prompt, prompt}, {}, {}, std::make_pair(2, GuideStep::Idle),
         {{OutcomeKind::Measured, true, {}}}, GuideStep::Cancelled},
        // A touch while all keys should be idle starts the idle recording again; the idle figures
        // then come from the keys left alone.
        {"OwnKeyTouchedWhileIdle", {clean, clean}, {touchedIdle, prompt}, {}, {}, {},
         {{OutcomeKind::Measured, true, {}, true}, {OutcomeKind::Measured, true, {}}}},
        {"LightTouchUnderTheThreshold", {clean, clean}, {lightlyTouchedIdle, prompt}, {}, {}, {},
         {{OutcomeKind::Measured, true, {}, true}, {OutcomeKind::Measured, true, {}}}},
        {"ReleaseRampSampledJustAboveTheNoise", {clean, clean}, {releaseFootSampled, prompt}, {}, {}, {},
         {{OutcomeKind::Measured, true, {}, true}, {OutcomeKind::Measured, true, {}}}},
        {"AnotherKeyTouchedWhileIdle", {clean, clean}, {otherKeyTouchedIdle, prompt}, {}, {}, {},
         {{OutcomeKind::Measured, true, {}, true}, {OutcomeKind::Measured, true, {}}}},
        {"KeyHeldFromTheStartLetGoWhileIdle", {clean, clean}, {heldFromTheStart, prompt}, {}, {}, {},
         {{OutcomeKind::Measured, true, {}, true}, {OutcomeKind::Measured, true, {}}}},
        {"ABitSetAllAlongIsNoTouch", {clean, clean}, {prompt, prompt}, {}, {}, {},
         {{OutcomeKind::Measured, true, {2}}, {OutcomeKind::Measured, true, {}}}, GuideStep::Finished, 0x2},
    };
    for (const GuideCase& c : cases) {
        SCOPED_TRACE(c.name);
        GuideRun run(c);
        run.Run();
        TuningGuide& guide = run.Guide();
        EXPECT_EQ(guide.Step(), c.end);
        const std::vector<ChannelOutcome>& outcomes = guide.Outcomes();
        ASSERT_EQ(outcomes.size(), c.expected.size());
        for (size_t i = 0; i < outcomes.size(); ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(outcomes[i].channel, int(i + 1));
            EXPECT_EQ(outcomes[i].kind, c.expected[i].kind);
            EXPECT_EQ(outcomes[i].stats.pass, c.expected[i].pass);
            EXPECT_EQ(outcomes[i].crosstalk, c.expected[i].crosstalk);
            const auto restarts = run.IdleRestarts().find(int(i + 1));
            EXPECT_EQ(restarts != run.IdleRestarts().end() && restarts->second > 0, c.expected[i].idleRestarted);
            if (outcomes[i].kind == OutcomeKind::Measured) {
                // The operator's steps, not the board's mask, split idle from touched. A sweep cut
                // off at the end of a recording moves a median by a count.
                const Key& key = c.keys[i];
                const SignalStats& stats = outcomes[i].stats;
                ASSERT_TRUE(stats.baseline && stats.delta && stats.suggestedThreshold);
                EXPECT_NEAR(*stats.baseline, key.baseline, 1);
                EXPECT_EQ(stats.noisePp, 2 * key.noise);
                EXPECT_NEAR(*stats.delta, key.rise, 2);
                EXPECT_NEAR(*stats.suggestedThreshold, key.baseline + key.rise / 2, 1);
            }
        }
        // Each channel is charted once, in order, when the guide reaches it.
        std::vector<int> reached;
        for (size_t i = 0; i < outcomes.size() + (c.end == GuideStep::Cancelled ? 1 : 0); ++i)
            reached.push_back(int(i + 1));
        EXPECT_EQ(run.Selected(), reached);
    }
}

TEST(TuningGuideTest, KeepsToItsTimes)
{
    const Key clean;
    // Channel 1 is never pressed: it ends after 2 s idle and 10 s of waiting, not before.
    const GuideCase c{"Times", {clean, clean}, {Operator{std::nullopt}, Operator{400, 200}}, {}, {}, {},
                      {{OutcomeKind::NoPress, std::nullopt, {}}, {OutcomeKind::Measured, true, {}}}};
    GuideRun run(c);
    run.Run();
    ASSERT_EQ(run.FinishTimes().size(), 2u);
    EXPECT_GE(run.FinishTimes()[0], 12s);
    EXPECT_LE(run.FinishTimes()[0], 12s + 10ms);
    // Channel 2: 2 s idle, the press after 0.4 s, 1.5 s recorded, the release after 0.2 s.
    const auto second = run.FinishTimes()[1] - run.FinishTimes()[0];
    EXPECT_GE(second, 4100ms);
    EXPECT_LE(second, 4100ms + 50ms);
}

TEST(TuningGuideTest, MeasuresOnlyTheChannelsAsked)
{
    const Key clean;
    const Operator prompt;
    // From the result table: the channels asked for, in that order; none the board lacks.
    GuideCase c{"Only", {clean, clean, clean}, {prompt, prompt, prompt}, {}, {}, {}, {}};
    c.only = {0, 3, 4, 1};
    GuideRun run(c);
    run.Run();
    EXPECT_EQ(run.Guide().Step(), GuideStep::Finished);
    EXPECT_EQ(run.Selected(), (std::vector<int>{3, 1}));
    const std::vector<ChannelOutcome>& outcomes = run.Guide().Outcomes();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].channel, 3);
    EXPECT_EQ(outcomes[1].channel, 1);
    for (const ChannelOutcome& outcome : outcomes)
        EXPECT_EQ(outcome.kind, OutcomeKind::Measured) << outcome.channel;
}

TEST(TuningGuideTest, ReportsProgressOfTheStep)
{
    TuningGuide guide(1, nullptr);
    const Clock::time_point start(5s);
    guide.Start(start);
    EXPECT_EQ(guide.Step(), GuideStep::Idle);
    EXPECT_DOUBLE_EQ(guide.Progress(start + 500ms), 0.25);
    EXPECT_DOUBLE_EQ(guide.Progress(start + 3s), 1.0);
    guide.OnSample({0, 1, 20, 0}, start + 1s);
    guide.Tick(start + 2s);
    EXPECT_EQ(guide.Step(), GuideStep::WaitPress);
    EXPECT_DOUBLE_EQ(guide.Progress(start + 3s), 0.1);
    EXPECT_EQ(guide.LiveValue(), std::optional<int16_t>(20));
}

TEST(TuningGuideTest, ABoardWithoutChannelsIsDoneAtOnce)
{
    int selections = 0;
    TuningGuide guide(0, [&](int) { ++selections; });
    guide.Start(Clock::time_point(1s));
    EXPECT_EQ(guide.Step(), GuideStep::Finished);
    EXPECT_TRUE(guide.Outcomes().empty());
    EXPECT_EQ(selections, 0);
}

TEST(TuningGuideTest, AChannelThatSendsNothingIsReportedSo)
{
    TuningGuide guide(1, nullptr);
    const Clock::time_point start(1s);
    guide.Start(start);
    // Only another channel's samples arrive.
    guide.OnSample({0, 2, 20, 0}, start + 1s);
    guide.Tick(start + 2s);
    EXPECT_EQ(guide.Step(), GuideStep::Finished);
    ASSERT_EQ(guide.Outcomes().size(), 1u);
    EXPECT_EQ(guide.Outcomes()[0].kind, OutcomeKind::NoSignal);
}

TEST(TuningGuideTest, AnotherKeyPressedWhenAskedForOneIsNamedAndNotTakenForThePress)
{
    TuningGuide guide(3, nullptr, {}, GuideTimings{200ms, 10s, 300ms, 10s});
    Clock::time_point now(10s);
    uint64_t count = 0;
    // Channel 2's samples: idle they sweep 17..23; a finger on it or on its neighbour lifts them.
    const auto stream = [&](int lift, uint16_t mask, int samples) {
        for (int i = 0; i < samples; ++i) {
            now += 5ms;
            guide.OnSample({0, 2, int16_t(20 + int(count++ % 7) - 3 + lift), mask}, now);
            guide.Tick(now);
        }
    };
    guide.Start(now, {2});
    stream(0, 0, 60);
    ASSERT_EQ(guide.Step(), GuideStep::WaitPress);

    // Key 3 is pressed and channel 2's signal rises with it, well past the press level.
    stream(150, 0b100, 40);
    EXPECT_EQ(guide.WrongKey(), std::optional<int>(3));
    EXPECT_EQ(guide.Step(), GuideStep::WaitPress);
    stream(0, 0, 5);
    EXPECT_EQ(guide.WrongKey(), std::nullopt);

    // The prompted key: its press is recorded, and its own bit is no crosstalk.
    stream(150, 0b010, 80);
    stream(0, 0, 10);
    ASSERT_EQ(guide.Step(), GuideStep::Finished);
    const ChannelOutcome& outcome = guide.Outcomes().at(0);
    EXPECT_EQ(outcome.kind, OutcomeKind::Measured);
    EXPECT_TRUE(outcome.crosstalk.empty());
    EXPECT_NEAR(*outcome.stats.delta, 150, 3);
}

} // namespace
