#pragma once
// The numeric options checked in the program's own words before CLI11 converts them. Each returns
// an empty string for a good value, else the reason (CLI11 puts the option's name in front).
#include <cstdint>
#include <string>

// A decimal whole number in min..max.
std::string CheckWholeNumber(const std::string& text, uint64_t min, uint64_t max);
// A finite decimal number of seconds above 0.
std::string CheckSeconds(const std::string& text);
