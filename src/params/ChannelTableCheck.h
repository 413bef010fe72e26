#pragma once
// The one check a channel table passes before it goes to the board or into the header: every
// threshold in 30..255 and every mapping a TK channel, for the channels in use.
#include "debug/TouchController.h"

constexpr int kMaxChannelMapping = 9; // TK0 .. TK9

// An apply may send an empty table (the board is told it has no channels); a header needs one.
enum class TableUse { Apply, Export };

enum class TableFault { None, Threshold, Mapping, NoChannels };

struct TableCheck {
    TableFault fault = TableFault::None;
    int channel = -1; // 0-based index of the first bad channel

    bool Passed() const { return fault == TableFault::None; }
};

// The first fault of the channels below count, threshold before mapping within a channel.
TableCheck CheckChannelTable(TableUse use, int channelCount, const ChannelValues& channelMap,
                             const ChannelValues& threshold);
