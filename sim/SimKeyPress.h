#pragma once
// A key held on the simulated board, as a command line names it: "K" holds key K from the start,
// "K@MS" from MS milliseconds into the board's run. Keys are counted from 1 there, like channels.
#include "sim/SimBoard.h"

#include <cstdint>
#include <string>

struct SimKeyPress {
    int key = 0;          // 0-based
    uint64_t fromMs = 0;  // board time
};

// False when the text is not a key 1..10 with an optional "@" and a whole number of milliseconds.
bool ParseSimKeyPress(const std::string& text, SimKeyPress& press);
