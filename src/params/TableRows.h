#pragma once
// What the channel rows hold: the channel count and each row's mapping and threshold.
#include "debug/TouchController.h"

struct TableRows {
    int count = 0;
    ChannelValues mapping{};
    ChannelValues threshold{};
};
