// The key states from the touch mask of every sample: what is lit, and the presses counted.
#include "debug/KeyTouches.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TouchCase {
    const char* name;
    std::vector<uint16_t> masks;  // the touch masks of the samples, in order
    uint16_t lit;
    std::array<uint32_t, kChannelRows> touches;
};

class KeyTouchesCases : public ::testing::TestWithParam<TouchCase> {};

TEST_P(KeyTouchesCases, FollowTheMaskAndCountEachPressOnce)
{
    KeyTouches keys;
    for (size_t i = 0; i < GetParam().masks.size(); ++i) {
        SampleRecord record;
        // The streamed channel makes no difference: every sample carries every key's bit.
        record.channel = int(i % 3) + 1;
        record.touchMask = GetParam().masks[i];
        keys.OnSample(record);
    }
    const KeyStates states = keys.States();
    EXPECT_EQ(states.touchMask, GetParam().lit);
    EXPECT_EQ(states.touches, GetParam().touches);
}

const TouchCase kCases[] = {
    {"nothing_touched", {0, 0, 0}, 0, {}},
    // A key held over many samples is one press; released and pressed again, two.
    {"held_is_one_press", {0, 0b10, 0b10, 0b10}, 0b10, {0, 1}},
    {"pressed_twice", {0b1, 0b1, 0, 0b1, 0}, 0, {2}},
    // Two keys at once, one let go while the other stays: each counted for itself.
    {"two_keys_overlap", {0b101, 0b100, 0b110, 0b010}, 0b010, {1, 1, 1}},
    // A key touched in the very first sample counts, and the tenth key has its own count.
    {"first_sample_and_tenth_key", {0b1000000001, 0}, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
};

INSTANTIATE_TEST_SUITE_P(Masks, KeyTouchesCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TouchCase>& info) { return std::string(info.param.name); });

TEST(KeyTouches, ASessionStartingBeginsTheCountsAfreshAndItsEndKeepsThem)
{
    KeyTouches keys;
    SampleRecord record;
    record.touchMask = 0b1;
    keys.OnSample(record);
    keys.SessionRunning(false);
    EXPECT_EQ(keys.States().touches[0], 1u);
    keys.SessionRunning(true);
    EXPECT_EQ(keys.States(), KeyStates{});
    // Still held as the new session begins: a press of this session.
    keys.OnSample(record);
    EXPECT_EQ(keys.States().touches[0], 1u);
}

} // namespace
