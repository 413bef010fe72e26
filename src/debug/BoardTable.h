#pragma once
// A board's channel table as a link reads it and writes it back.
#include "debug/TouchController.h"

#include <cstdint>

struct BoardTable {
    int8_t count = 0;
    ChannelValues mapping{};
    ChannelValues threshold{};
    int32_t current = 0;  // 1-based streamed channel; 0 while the board has not said
};
