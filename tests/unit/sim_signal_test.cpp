// The simulated board's signal: reproducible, touches that cross the threshold, rare spikes.
#include "sim/SimBoard.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks the simulated signal as a function of channel and millisecond, stepping through simulated
// time without any clock. WalkMinute compares samples with the touch mask and gathers touch
// figures for two tests; both switch spikes off first, because a spike would break its limits. The
// other tests cover reproducibility by seed, the spikes themselves, and how the board answers
// indices outside its range.
constexpr uint64_t kMinute = 60000;

TEST(SimSignal, SameSeedSameStreamOtherSeedAnother) {
    SimBoard a(42), b(42), c(43);
    bool differs = false;
    for (uint64_t t = 0; t < 20000; ++t) {
        ASSERT_EQ(a.TouchMaskAt(t), b.TouchMaskAt(t)) << t;
        for (int ch = 0; ch < 4; ++ch) {
            ASSERT_EQ(a.SampleAt(ch, t), b.SampleAt(ch, t)) << "channel " << ch << " at " << t;
            differs = differs || a.SampleAt(ch, t) != c.SampleAt(ch, t);
        }
    }
    EXPECT_TRUE(differs);
}

struct TouchStats {
    int touches = 0;
    int channelsTouched = 0;
    // Starts at the maximum so that the first finished touch replaces it.
    uint64_t shortestMs = UINT64_MAX;
    uint64_t longestMs = 0;
};

// Walks a minute of every channel and checks each sample against the touch mask; returns what the
// touches looked like.
TouchStats WalkMinute(SimBoard& board) {
    TouchStats stats;
    const int count = board.ChannelCount();
    for (int ch = 0; ch < count; ++ch) {
        const int threshold = board.Threshold(ch);
        const int noise = SimSignal::Profile(ch).noise;
        bool touched = false;
        uint64_t since = 0;
        // Highest sample of the current touch. With threshold 60 and a small noise it must reach
        // 100 - noise; with 230 the target 270 is capped at 249 - noise, so 249 - 2 * noise is
        // enough.
        int peak = 0;
        int touches = 0;
        for (uint64_t t = 0; t < kMinute; ++t) {
            const int sample = board.SampleAt(ch, t);
            const bool now = (board.TouchMaskAt(t) >> ch) & 1;
            EXPECT_GE(sample, -249);
            EXPECT_LE(sample, 249);
            if (now) {
                // Noise can pull a touched sample below the threshold or push an idle one above
                // it, so both checks allow that margin.
                EXPECT_GE(sample, threshold - noise) << "touched but below the threshold, channel " << ch;
                peak = std::max(peak, sample);
            } else {
                EXPECT_LE(sample, threshold + noise) << "above the threshold untouched, channel " << ch;
            }
            // Runs after the max above, so the peak of the previous touch is dropped when a new
            // one begins.
            if (now && !touched) {
                since = t;
                peak = sample;
            }
            // A touch is counted on release, with its length running from the first touched
            // millisecond to the first untouched one. One still held when the minute ends is left
            // out.
            if (!now && touched) {
                ++touches;
                stats.shortestMs = std::min(stats.shortestMs, t - since);
                stats.longestMs = std::max(stats.longestMs, t - since);
                // A touch rises well above the threshold, short of the band only when it must.
                EXPECT_GE(peak, std::min(threshold + 40, 249 - noise) - noise) << "channel " << ch << " at " << since;
            }
            touched = now;
        }
        stats.touches += touches;
        stats.channelsTouched += touches > 0;
    }
    return stats;
}

TEST(SimSignal, TouchesCrossTheThresholdAndTheRestStaysInBand) {
    SimBoard board(5);
    board.SetSpikes(false);
    const TouchStats stats = WalkMinute(board);
    EXPECT_EQ(stats.channelsTouched, 4);
    // A touch every second or two, each a few hundred milliseconds long.
    EXPECT_GE(stats.touches, 30);
    EXPECT_LE(stats.touches, 60);
    EXPECT_GE(stats.shortestMs, 100u);
    EXPECT_LE(stats.longestMs, 600u);
}

TEST(SimSignal, TouchesFollowChangedThresholdsAndChannelCount) {
    SimBoard board(9);
    board.SetSpikes(false);
    ASSERT_TRUE(board.SetChannelCount(10));
    ASSERT_TRUE(board.SetParameters(0, 0, 230));  // so high that a touch must stop short of the band
    ASSERT_TRUE(board.SetParameters(9, 9, 30));
    const TouchStats stats = WalkMinute(board);
    // Each of the ten channels must be touched at least once, whether its threshold is 230 or 30.
    EXPECT_EQ(stats.channelsTouched, 10);
}

TEST(SimSignal, SpikesAreRareLeaveTheBandAndCanBeSwitchedOff) {
    SimBoard board(11);
    int outside = 0;
    int samples = 0;
    for (uint64_t t = 0; t < kMinute; ++t) {
        for (int ch = 0; ch < 4; ++ch, ++samples) {
            const int sample = board.SampleAt(ch, t);
            if (sample < -249 || sample > 249) {
                ++outside;
                // Nothing may fall between the band and a spike: a sample is either within 249 of
                // zero or at least 500 away.
                EXPECT_GE(std::abs(sample), 500);
            }
        }
    }
    EXPECT_GT(outside, 0);
    // 60000 ms times four channels is 240000 samples, so fewer than 2400 may be spikes.
    EXPECT_LT(outside, samples / 100);

    // The same board walks the same minute again, so the spikes just counted must be gone.
    board.SetSpikes(false);
    for (uint64_t t = 0; t < kMinute; ++t) {
        for (int ch = 0; ch < 4; ++ch) ASSERT_LE(std::abs(board.SampleAt(ch, t)), 249);
    }
}

TEST(SimBoard, RefusesIndicesOutsideItsChannels) {
    SimBoard board;
    EXPECT_FALSE(board.SetChannelCount(11));
    EXPECT_FALSE(board.SetChannelCount(-1));
    EXPECT_FALSE(board.SetParameters(10, 1, 1));
    EXPECT_FALSE(board.SetParameters(-1, 1, 1));
    EXPECT_FALSE(board.SetCurrentChannelIndex(4));  // four channels: 0..3
    EXPECT_EQ(board.ChannelCount(), 4);
    // Reads outside the range answer 0 instead of failing.
    EXPECT_EQ(board.Mapping(10), 0);
    EXPECT_EQ(board.SampleAt(4, 0), 0);

    // Index 3 is valid with four channels but not with two, so shrinking the count has to reset
    // it.
    ASSERT_TRUE(board.SetCurrentChannelIndex(3));
    ASSERT_TRUE(board.SetChannelCount(2));
    EXPECT_EQ(board.CurrentChannelIndex(), 0);  // the streamed channel no longer exists
}

}  // namespace
