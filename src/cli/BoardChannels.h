#pragma once
// What the commands do with the channel count a board reports, on either link.
#include "cli/Reporter.h"

#include <cstdint>

// The channels of the table: a board claiming more than 10 gets the first 10, as in the window.
int8_t ChannelsInTable(int reported);
// Says on standard error what the board reported when it is more than the table holds.
void WarnIfCapped(int reported, Reporter& reporter);
// Ok, or a usage error when the table has channels the board lacks (nothing is written then).
ExitCode CheckTableFitsBoard(int tableCount, int boardCount, Reporter& reporter);
