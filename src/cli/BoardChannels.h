#pragma once
// What the commands do with the channel count a board reports, on either link.
#include "cli/Board.h"
#include "cli/Reporter.h"

#include <cstdint>
#include <functional>

// The channels of the table: a board claiming more than 10 gets the first 10, as in the window.
int8_t ChannelsInTable(int reported);
// Says on standard error what the board reported when it is more than the table holds.
void WarnIfCapped(int reported, Reporter& reporter);
// Ok, or a usage error when the table has channels the board lacks (nothing is written then).
ExitCode CheckTableFitsBoard(int tableCount, int boardCount, Reporter& reporter);
// What apply writes: the board's whole table, read with readBoard, with the given channels over it,
// so the channels not given keep their values. The read's failure; a usage error when the table has
// channels the board lacks; a device error when a channel not given holds a value the board may
// not be sent back.
ExitCode WholeBoardTable(const BoardTable& given, const std::function<ExitCode(BoardTable&)>& readBoard,
                         Reporter& reporter, BoardTable& whole);
