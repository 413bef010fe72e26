/*
 * Runs the channel table check over a list of small tables and compares the fault and the channel
 * it reports. Each table starts from values that pass, and a case overwrites only its first
 * entries, so a reported fault comes from the case's own numbers. Entries that must not be looked
 * at hold bad values on purpose.
 */
#include "params/ChannelTableCheck.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The channel counts from 0 and is -1 when no single channel is to blame.
struct Case {
    const char* name;
    TableUse use;
    int count;
    std::vector<int32_t> mapping;   // from entry 0; the rest keep 0
    std::vector<int32_t> threshold; // from entry 0; the rest keep 50
    TableFault fault;
    int channel;
};

// Channels are checked in order, and within one the threshold comes before the mapping. In
// FirstBadChannelWins channel 1 has mapping 12 and channel 2 threshold 10: the answer is the
// mapping of channel 1.
const Case kCases[] = {
    {"RangeEdgesPass", TableUse::Export, 3, {0, 9, 5}, {30, 255, 100}, TableFault::None, -1},
    {"ThresholdAbove255", TableUse::Export, 2, {0, 1}, {50, 300}, TableFault::Threshold, 1},
    {"NegativeThreshold", TableUse::Apply, 1, {0}, {-5}, TableFault::Threshold, 0},
    {"ThresholdBelow30", TableUse::Apply, 3, {0, 1, 2}, {50, 29, 300}, TableFault::Threshold, 1},
    {"MappingAbove9", TableUse::Apply, 2, {0, 10}, {50, 60}, TableFault::Mapping, 1},
    {"MappingFromTheWire", TableUse::Export, 1, {65535}, {50}, TableFault::Mapping, 0},
    {"NegativeMapping", TableUse::Export, 1, {-1}, {50}, TableFault::Mapping, 0},
    {"ThresholdBeforeMappingInOneChannel", TableUse::Export, 1, {12}, {0}, TableFault::Threshold, 0},
    {"FirstBadChannelWins", TableUse::Export, 3, {0, 12, 1}, {50, 60, 10}, TableFault::Mapping, 1},
    // Entries past the count and past the ten rows are never sent or written.
    {"EntriesPastTheCountIgnored", TableUse::Apply, 2, {0, 1, 99}, {50, 60, 0}, TableFault::None, -1},
    {"CountPastTheRowsCapped", TableUse::Export, 20, {}, {}, TableFault::None, -1},
    {"NoChannelsExported", TableUse::Export, 0, {}, {}, TableFault::NoChannels, -1},
    {"NoChannelsApplied", TableUse::Apply, 0, {}, {}, TableFault::None, -1},
    {"NegativeCountExported", TableUse::Export, -3, {}, {}, TableFault::NoChannels, -1},
};

TEST(ChannelTableCheckTest, FindsTheFirstChannelTheBoardOrTheHeaderCannotTake)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ChannelValues mapping{};
        ChannelValues threshold{};
        threshold.fill(50);
        // Past the ten rows: never checked.
        mapping[12] = 99;
        // With a count of 20, a check that did not stop at ten rows would reach this entry and
        // report a fault.
        threshold[12] = 0;
        // The lists must be no longer than the arrays, as the copy has no bound of its own.
        std::copy(c.mapping.begin(), c.mapping.end(), mapping.begin());
        std::copy(c.threshold.begin(), c.threshold.end(), threshold.begin());

        const TableCheck check = CheckChannelTable(c.use, c.count, mapping, threshold);

        EXPECT_EQ(check.fault, c.fault);
        EXPECT_EQ(check.channel, c.channel);
        EXPECT_EQ(check.Passed(), c.fault == TableFault::None);
    }
}

} // namespace
