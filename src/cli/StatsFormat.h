#pragma once
// The measure of a channel as stats prints it: "name value" lines for people, one JSON object for
// scripts. A part that could not be measured reads "-" in the text and null in the JSON.
#include "tuning/SignalStats.h"

#include <string>

std::string FormatStatsText(int channel, const SignalStats& stats);
// {"channel":2,"samples":600,...,"suggested_threshold":90}
std::string FormatStatsJson(int channel, const SignalStats& stats);
