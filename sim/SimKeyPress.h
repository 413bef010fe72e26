#pragma once
// A key held on the simulated board, as a command line names it: "K" holds key K from the start
// (already down at the first sample),
// "K@MS" from MS milliseconds after the board's first sample. Keys are counted from 1 there, like channels.
#include "sim/SimBoard.h"

#include <cstdint>
#include <optional>
#include <string>

struct SimKeyPress {
    int key = 0;          // 0-based
    // The board's time, from its first sample; none: held already when the board starts.
    std::optional<uint64_t> fromMs;
};

// False when the text is not a key 1..10 with an optional "@" and a whole number of milliseconds.
bool ParseSimKeyPress(const std::string& text, SimKeyPress& press);

// Holds the key on the board as the press says.
void ApplySimKeyPress(SimBoard& board, const SimKeyPress& press);
