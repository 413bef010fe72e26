#pragma once
// The measure of a channel as stats prints it: "name value" lines for people, one JSON object for
// scripts. A part that could not be measured reads "-" in the text and null in the JSON.
#include "tuning/SignalStats.h"

#include <optional>
#include <string>
#include <vector>

// A printed part of a measure; absent when it could not be measured.
struct StatsField {
    const char* name;
    std::optional<std::string> value;
};

// At most three decimals, without trailing zeros: 20, 20.5, 3.333.
std::optional<std::string> ShownValue(const std::optional<double>& value);
std::optional<std::string> ShownValue(const std::optional<int>& value);
std::optional<std::string> ShownValue(const std::optional<bool>& value);

// The parts stats prints, in its order: channel, samples, ..., suggested_threshold.
std::vector<StatsField> StatsFields(int channel, const SignalStats& stats);
// {"name":value,...} without a line end; absent values are null.
std::string JsonObject(const std::vector<StatsField>& fields);

std::string FormatStatsText(int channel, const SignalStats& stats);
// {"channel":2,"samples":600,...,"suggested_threshold":90}
std::string FormatStatsJson(int channel, const SignalStats& stats);

// The warning of a suggestion with no room on one side, and the failure of a channel with no idle sample.
std::string CrowdedSuggestionText(int channel, const SignalStats& stats);
std::string NeverIdleText(int channel, const SignalStats& stats);
