#pragma once
// The channel table as the commands print it: a line per channel for people, JSON for scripts.
#include "cli/Board.h"

#include <string>

// "1 TK0 60" per channel (number from 1, mapping, threshold).
std::string FormatTableText(const BoardTable& table);
// {"channels":[{"channel":1,"mapping":0,"threshold":60}],"current":1}; current null when unknown.
std::string FormatTableJson(const BoardTable& table);
