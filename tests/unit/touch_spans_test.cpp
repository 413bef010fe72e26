#include "record/TouchSpans.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A history whose sample 10 on carries the masks (the ten before it: nothing touched).
std::unique_ptr<SampleHistory> Masks(const std::vector<uint16_t>& masks)
{
    auto history = std::make_unique<SampleHistory>(masks.size() + 10);
    for (size_t i = 0; i < 10; ++i)
        history->Append(SampleRecord{i * 5, 1, 100, 0});
    for (size_t i = 0; i < masks.size(); ++i)
        history->Append(SampleRecord{(i + 10) * 5, 1, 100, masks[i]});
    return history;
}

TEST(TouchSpansTest, EachChannelGetsTheRunsOfItsBit)
{
    struct Case {
        const char* name;
        std::vector<uint16_t> masks;
        int channels;
        std::vector<std::vector<TouchSpan>> spans;
    };
    const Case cases[] = {
        {"nothing touched", {0, 0, 0}, 2, {{}, {}}},
        {"one press of channel 1", {0, 1, 1, 0}, 2, {{{11, 13}}, {}}},
        // A press on channel 1 that also fires channel 3 for a moment.
        {"cross-talk", {1, 1, 5, 5, 1, 0}, 3, {{{10, 15}}, {}, {{12, 14}}}},
        {"touched at both ends", {2, 0, 2}, 2, {{}, {{10, 11}, {12, 13}}}},
        {"a bit above the board's channels is not shown", {0x200}, 2, {{}, {}}},
        {"the tenth channel", {0x200, 0x200}, 10, {{}, {}, {}, {}, {}, {}, {}, {}, {}, {{10, 12}}}},
        {"no channels", {1}, 0, {}},
        // Longer than a piece of the reading: one span all the same.
        {"a long press", std::vector<uint16_t>(70000, 1), 1, {{{10, 70010}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindTouchSpans(*Masks(c.masks), 10, 10 + c.masks.size(), c.channels), c.spans);
    }
    // Only the stretch asked for: the press of channel 2 from sample 12 seen from sample 13 on.
    EXPECT_EQ(FindTouchSpans(*Masks({0, 0, 2, 2, 0}), 13, 15, 2), (std::vector<std::vector<TouchSpan>>{{}, {{13, 14}}}));
}

} // namespace
