#include "record/TouchSpans.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<SampleRecord> Masks(const std::vector<uint16_t>& masks)
{
    std::vector<SampleRecord> records;
    for (size_t i = 0; i < masks.size(); ++i)
        records.push_back(SampleRecord{i * 5, 1, 100, masks[i]});
    return records;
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindTouchSpans(Masks(c.masks), 10, c.channels), c.spans);
    }
}

} // namespace
