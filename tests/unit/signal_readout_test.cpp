// The readout under the chart: the charted channel's last 250 samples split by its touch bit, and
// no more than five measures a second.
#include "tuning/SignalReadout.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = SignalReadout::Clock;

struct Burst {
    int channel;
    int count;
    int16_t low;  // samples sweep low, low + 1, low + 2, low, ...
    uint16_t mask;
};

// The four figures as shown.
struct Shown {
    std::string baseline;
    std::string noise;
    std::string delta;
    std::string snr;
};

struct ReadoutCase {
    const char* name;
    std::vector<Burst> bursts;
    Shown expected;
};

void Feed(SignalReadout& readout, const Burst& burst)
{
    for (int i = 0; i < burst.count; ++i)
        readout.OnSample({0, burst.channel, int16_t(burst.low + i % 3), burst.mask});
}

TEST(SignalReadoutTest, MeasuresTheChartedChannelsWindowSplitByItsTouchBit)
{
    const ReadoutCase cases[] = {
        {"NothingYet", {}, {"-", "-", "-", "-"}},
        // Channel 2 idle at 20..22; another channel's bit says nothing about channel 2.
        {"IdleOnly", {{2, 90, 20, 0b101}}, {"21", "2", "-", "-"}},
        {"TouchedOnly", {{2, 90, 120, 0b010}}, {"-", "-", "-", "-"}},
        // 21 idle, 121 touched: a rise of 100 over a noise of 2.
        {"IdleAndTouched", {{2, 150, 20, 0}, {2, 90, 120, 0b010}}, {"21", "2", "100", "50.0"}},
        // 300 idle samples: the first 50 (at 60..62) have left the window.
        {"OldSamplesLeaveTheWindow", {{1, 50, 60, 0}, {1, 250, 20, 0}}, {"21", "2", "-", "-"}},
        // Samples of another channel before a switch do not mix with the new channel's.
        {"ChannelSwitchStartsAgain", {{3, 100, 120, 0b100}, {1, 30, 20, 0}}, {"21", "2", "-", "-"}},
        // An even count of idle samples 20, 21 has the median 20.5.
        {"HalfMedian", {{4, 2, 20, 0}}, {"20.5", "1", "-", "-"}},
    };
    for (const ReadoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        SignalReadout readout;
        for (const Burst& burst : c.bursts)
            Feed(readout, burst);
        const auto parts = readout.TakeIfDue(Clock::time_point(1s));
        ASSERT_TRUE(parts.has_value());
        EXPECT_EQ(parts->baseline, c.expected.baseline);
        EXPECT_EQ(parts->noise, c.expected.noise);
        EXPECT_EQ(parts->delta, c.expected.delta);
        EXPECT_EQ(parts->snr, c.expected.snr);
    }
}

TEST(SignalReadoutTest, HandsOutAtMostFiveMeasuresASecond)
{
    SignalReadout readout;
    const Clock::time_point start(10s);
    // Times of successive calls, and whether each one gets a measure.
    const struct {
        Clock::duration at;
        bool due;
    } calls[] = {
        {0ms, true}, {20ms, false}, {199ms, false}, {200ms, true}, {220ms, false}, {500ms, true}, {699ms, false},
        {700ms, true},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(std::chrono::duration_cast<std::chrono::milliseconds>(call.at).count());
        EXPECT_EQ(readout.TakeIfDue(start + call.at).has_value(), call.due);
    }
}

// A press seen through the window as it goes by: while the key is held longer than the window it is
// measured against the idle level before it, and once it has left the window its signal and ratio
// stay, marked as the last press, until the next press or a channel switch.
TEST(SignalReadoutTest, KeepsTheLastPressUntilTheNextOne)
{
    struct Step {
        const char* name;
        Burst burst;
        ReadoutParts expected;
    };
    const auto parts = [](const char* b, const char* n, const char* d, const char* r, bool last, std::optional<bool> pass) {
        ReadoutParts p;
        p.baseline = b;
        p.noise = n;
        p.delta = d;
        p.snr = r;
        p.lastPress = last;
        p.pass = pass;
        return p;
    };
    const Step steps[] = {
        {"Idle", {2, 250, 20, 0}, parts("21", "2", "-", "-", false, std::nullopt)},
        {"PressInTheWindow", {2, 100, 120, 0b10}, parts("21", "2", "100", "50.0", false, true)},
        {"HeldLongerThanTheWindow", {2, 250, 120, 0b10}, parts("21", "2", "100", "50.0", false, true)},
        {"ReleasedAndGoneFromTheWindow", {2, 250, 30, 0}, parts("31", "2", "100", "50.0", true, true)},
        {"AWeakPress", {2, 50, 35, 0b10}, parts("31", "2", "5", "2.5", false, false)},
        {"WeakPressGone", {2, 250, 30, 0}, parts("31", "2", "5", "2.5", true, false)},
        {"ASwitchForgetsIt", {3, 250, 30, 0}, parts("31", "2", "-", "-", false, std::nullopt)},
    };
    SignalReadout readout;
    Clock::time_point now(10s);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Feed(readout, step.burst);
        now += 1s;
        const auto taken = readout.TakeIfDue(now);
        ASSERT_TRUE(taken.has_value());
        EXPECT_EQ(*taken, step.expected) << taken->baseline << " " << taken->noise << " " << taken->delta << " "
                                         << taken->snr << " last " << taken->lastPress;
    }
}

TEST(SignalReadoutTest, ShowsTheNewestSamplesWhenDue)
{
    SignalReadout readout;
    const Clock::time_point start(10s);
    Feed(readout, {1, 60, 20, 0});
    ASSERT_EQ(readout.TakeIfDue(start)->baseline, "21");
    // The window moves on between two measures; the next one shows where it stands then.
    Feed(readout, {1, 250, 40, 0});
    EXPECT_FALSE(readout.TakeIfDue(start + 100ms).has_value());
    EXPECT_EQ(readout.TakeIfDue(start + 200ms)->baseline, "41");
}

} // namespace
