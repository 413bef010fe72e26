#pragma once
// The drift summary as summary prints it: aligned tables for people (the channels, then their
// minutes), one JSON array with an object per channel for scripts. A figure that could not be
// measured reads "-" in the text and null in the JSON.
#include "record/DriftSummary.h"
#include "record/MarkerList.h"

#include <string>
#include <vector>

std::string FormatSummaryText(const std::vector<ChannelDrift>& drifts);
// The recording's markers after the tables, one a line: its time in milliseconds, then its text;
// nothing for a recording without markers.
std::string FormatMarkersText(const MarkerList& markers);
// [{"channel":1,"samples":...,"minutes":[{"minute":0,"baseline":100,"noise_pp":4},...],"drift":...,
//   "largest_step":...,"touches":...,"longest_touch_ms":...},...] on one line.
std::string FormatSummaryJson(const std::vector<ChannelDrift>& drifts);
