#pragma once
// How the parts of a measure are written for people and in reports: whole values without a
// fraction, medians of an even count with their half, ratios with one decimal, "-" for a part that
// could not be measured.
#include <optional>
#include <string>

std::string MeasureText(const std::optional<double>& value);
std::string MeasureText(const std::optional<int>& value);
std::string RatioText(const std::optional<double>& value);
