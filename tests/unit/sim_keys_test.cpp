// The simulated board's keys: each channel's own baseline and noise, keys held on demand from any
// thread, and crosstalk on demand.
#include "sim/SimBoard.h"
#include "sim/SimKeyPress.h"
#include "tuning/SignalStats.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// A board whose keys move only when the test presses them, and whose samples stay in the band.
std::shared_ptr<SimBoard> StillBoard(int channels, uint64_t seed = 3)
{
    auto board = std::make_shared<SimBoard>(seed);
    board->SetChannelCount(channels);
    board->SetOwnTouches(false);
    board->SetSpikes(false);
    return board;
}

// Each sample of the channel with the channel's bit of the board's mask, as the command line takes them.
std::vector<TouchSample> Record(const SimBoard& board, int channel, uint64_t fromMs, uint64_t untilMs)
{
    std::vector<TouchSample> samples;
    for (uint64_t t = fromMs; t < untilMs; ++t)
        samples.push_back({board.SampleAt(channel, t), ((board.TouchMaskAt(t) >> channel) & 1) != 0});
    return samples;
}

TEST(SimKeys, EachChannelHasItsOwnBaselineAndNoiseAndOneFailsTheSnrMark)
{
    const auto board = StillBoard(SimBoard::kMaxChannels);
    for (int ch = 0; ch < SimBoard::kMaxChannels; ++ch) {
        SCOPED_TRACE("channel " + std::to_string(ch));
        const SimChannelProfile& profile = SimSignal::Profile(ch);
        ASSERT_TRUE(board->PressKey(ch, 4000));
        const std::vector<TouchSample> samples = Record(*board, ch, 0, 6000);
        ASSERT_TRUE(board->ReleaseKey(ch));

        const SignalStats stats = MeasureSignal(samples);
        // The press ramps up over its first 30 ms: some of those samples are neither state.
        EXPECT_EQ(stats.idleSamples + stats.touchedSamples + stats.rampSamples, 6000u);
        EXPECT_LE(stats.rampSamples, 30u);
        EXPECT_GE(stats.idleSamples, 4000u);
        EXPECT_GE(stats.touchedSamples, 1970u);
        // Thousands of samples reach both edges of the noise band.
        EXPECT_EQ(stats.noisePp, 2 * profile.noise);
        EXPECT_EQ(stats.idleMax, profile.baseline + profile.noise);
        EXPECT_NEAR(*stats.baseline, profile.baseline, 1.0 + profile.noise / 10.0);
        EXPECT_NEAR(*stats.delta, profile.fingerRise, 2.0 + profile.noise / 5.0);
        EXPECT_EQ(stats.pass, ch != SimSignal::kNoisyChannel);
        EXPECT_EQ(stats.suggestionCrowded, ch == SimSignal::kNoisyChannel);
    }
    // The channels differ from each other, not only in their noise.
    EXPECT_NE(SimSignal::Profile(0).baseline, SimSignal::Profile(1).baseline);
}

TEST(SimKeys, AHeldKeyLiftsItsChannelFromItsMomentUntilReleased)
{
    const auto board = StillBoard(4);
    const SimChannelProfile& profile = SimSignal::Profile(1);
    ASSERT_TRUE(board->PressKey(1, 500));
    for (uint64_t t = 0; t < 1000; ++t) {
        // The level ramps up over 30 ms from the press, as a finger's does on a real pad.
        const int rise = t < 500 ? 0 : profile.fingerRise * static_cast<int>(std::min<uint64_t>(t - 500, 30)) / 30;
        const int centre = profile.baseline + rise;
        if (t < 500 || t >= 530) {
            ASSERT_EQ(board->TouchMaskAt(t), t >= 500 ? 0b10 : 0) << t;
        }
        ASSERT_NEAR(board->SampleAt(1, t), centre, profile.noise) << t;
        // The other channels stay idle.
        ASSERT_NEAR(board->SampleAt(0, t), SimSignal::Profile(0).baseline, SimSignal::Profile(0).noise) << t;
    }
    // The same seed and the same press give the same stream.
    const auto twin = StillBoard(4);
    twin->PressKey(1, 500);
    for (uint64_t t = 400; t < 600; ++t)
        ASSERT_EQ(twin->SampleAt(1, t), board->SampleAt(1, t)) << t;

    ASSERT_TRUE(board->ReleaseKey(1));
    EXPECT_EQ(board->TouchMaskAt(800), 0);
    EXPECT_NEAR(board->SampleAt(1, 800), profile.baseline, profile.noise);
}

// A face's clock starts when it is made, long before the host asks for the first sample; the
// board's keys count from that first sample. A key pressed or released now ramps from the latest
// sample's time, both ways, as a finger on a real pad does.
TEST(SimKeys, KeysKeepTheBoardsTimeFromItsFirstSampleAndRampBothWays)
{
    const auto board = StillBoard(4);
    const SimChannelProfile& one = SimSignal::Profile(1);
    const SimChannelProfile& two = SimSignal::Profile(2);
    const SimChannelProfile& three = SimSignal::Profile(3);
    ASSERT_TRUE(board->PressKey(1, 100));
    ASSERT_TRUE(board->HoldKeyFromBefore(3));
    EXPECT_FALSE(board->Streamed());
    board->NoteSampleTime(5000);
    EXPECT_TRUE(board->Streamed());
    EXPECT_NEAR(board->SampleAt(3, 5000), three.baseline + three.fingerRise, three.noise) << "down before the start";
    EXPECT_NEAR(board->SampleAt(1, 5090), one.baseline, one.noise) << "held 100 ms after the first sample";
    EXPECT_NEAR(board->SampleAt(1, 5115), one.baseline + one.fingerRise / 2, one.noise + 1);
    EXPECT_NEAR(board->SampleAt(1, 5130), one.baseline + one.fingerRise, one.noise);

    board->NoteSampleTime(6000);
    ASSERT_TRUE(board->ReleaseKey(1));
    ASSERT_TRUE(board->PressKey(2));
    const struct {
        uint64_t sinceMs;
        int oneRise;  // what is left of key 1's rise
        int twoRise;  // how far key 2 has come up
    } cases[] = {{0, one.fingerRise, 0}, {15, one.fingerRise / 2, two.fingerRise / 2}, {30, 0, two.fingerRise}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sinceMs);
        EXPECT_NEAR(board->SampleAt(1, 6000 + c.sinceMs), one.baseline + c.oneRise, one.noise + 1);
        EXPECT_NEAR(board->SampleAt(2, 6000 + c.sinceMs), two.baseline + c.twoRise, two.noise + 1);
    }
    // The bits follow the levels through the board's thresholds, not the finger.
    EXPECT_EQ(board->TouchMaskAt(6001) & 0b110, 0b010);
    EXPECT_EQ(board->TouchMaskAt(6029) & 0b110, 0b100);
}

TEST(SimKeys, TheBoardsThresholdDecidesTheBitAndOnlyItsChannelsFire)
{
    const auto board = StillBoard(4);
    // Above what a finger gives: the key rises but the controller does not call it touched.
    ASSERT_TRUE(board->SetParameters(0, 0, 250));
    ASSERT_TRUE(board->PressKey(0));
    EXPECT_EQ(board->TouchMaskAt(10), 0);
    EXPECT_GT(board->SampleAt(0, 10), SimSignal::Profile(0).baseline + SimSignal::Profile(0).noise);

    // Key 8 has no channel on a four-channel board.
    ASSERT_TRUE(board->PressKey(8));
    EXPECT_EQ(board->TouchMaskAt(10), 0);
    EXPECT_FALSE(board->PressKey(10));
    EXPECT_FALSE(board->PressKey(-1));
    EXPECT_FALSE(board->ReleaseKey(10));
}

TEST(SimKeys, CrosstalkSetsTheNeighboursBitWhileTheKeyIsHeld)
{
    const auto board = StillBoard(4);
    ASSERT_TRUE(board->SetCrosstalk(0, 1, true));
    ASSERT_TRUE(board->SetCrosstalk(0, 7, true));  // beyond the board's channels: never fires
    EXPECT_EQ(board->TouchMaskAt(10), 0);
    ASSERT_TRUE(board->PressKey(0));
    EXPECT_EQ(board->TouchMaskAt(10), 0b11);
    // Only the bit: the neighbour's own signal stays idle.
    EXPECT_NEAR(board->SampleAt(1, 10), SimSignal::Profile(1).baseline, SimSignal::Profile(1).noise);
    // A press on the neighbour does not fire the key the other way round.
    ASSERT_TRUE(board->ReleaseKey(0));
    ASSERT_TRUE(board->PressKey(1));
    EXPECT_EQ(board->TouchMaskAt(10), 0b10);

    ASSERT_TRUE(board->ReleaseKey(1));
    ASSERT_TRUE(board->PressKey(0));
    ASSERT_TRUE(board->SetCrosstalk(0, 1, false));
    EXPECT_EQ(board->TouchMaskAt(10), 0b01);
    EXPECT_FALSE(board->SetCrosstalk(0, 10, true));
    EXPECT_FALSE(board->SetCrosstalk(-1, 1, true));
}

// A demo panel or a test presses keys while the board's face samples them on its own thread.
TEST(SimKeys, PressedAndReleasedFromAnotherThread)
{
    const auto board = StillBoard(4);
    std::atomic<bool> stop{false};
    std::thread presser([&] {
        for (bool down = true; !stop; down = !down) {
            if (down)
                board->PressKey(2);
            else
                board->ReleaseKey(2);
            std::this_thread::yield();
        }
    });
    bool sawHeld = false;
    bool sawReleased = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (uint64_t t = 0; !(sawHeld && sawReleased) && std::chrono::steady_clock::now() < deadline; ++t) {
        const bool held = (board->TouchMaskAt(t) & 0b100) != 0;
        board->SampleAt(2, t);
        (held ? sawHeld : sawReleased) = true;
    }
    stop = true;
    presser.join();
    EXPECT_TRUE(sawHeld);
    EXPECT_TRUE(sawReleased);
}

TEST(SimKeyPress, ReadsAKeyFromOneAndAnOptionalMoment)
{
    struct Case {
        const char* text;
        bool ok;
        int key;
        std::optional<uint64_t> fromMs;  // none: down before the first sample
    };
    const Case cases[] = {
        {"1", true, 0, {}},      {"10@1500", true, 9, 1500}, {"3@0", true, 2, 0},
        {"0", false, 0, {}},     {"11", false, 0, {}},       {"", false, 0, {}},
        {"@500", false, 0, {}},  {"3@", false, 0, {}},       {"3@-1", false, 0, {}},
        {"3@1.5", false, 0, {}}, {"+3", false, 0, {}},       {" 3", false, 0, {}},
        {"3@5@6", false, 0, {}}, {"key", false, 0, {}},
    };
    for (const Case& c : cases) {
        SimKeyPress press;
        ASSERT_EQ(ParseSimKeyPress(c.text, press), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(press.key, c.key) << c.text;
            EXPECT_EQ(press.fromMs, c.fromMs) << c.text;
        }
    }
}

} // namespace
