#pragma once
// A scan of every channel as scan prints it: a header and one line per channel for people, a JSON
// array of one object per channel, with the keys of stats, for scripts. A part that could not be
// measured reads "-" in the text and null in the JSON.
#include "debug/BoardTable.h"
#include "tuning/ChannelScan.h"

#include <string>
#include <vector>

// "channel mapping threshold baseline ... samples", then "1 TK0 60 20 4 ..." per channel.
std::string FormatScanText(const BoardTable& table, const std::vector<ScanFigures>& channels);
// [{"channel":1,"samples":..,"suggested_threshold":..,"mapping":0,"threshold":60,"idle_margin":..,
// "touch_margin":..},...]
std::string FormatScanJson(const BoardTable& table, const std::vector<ScanFigures>& channels);
