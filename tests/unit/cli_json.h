#pragma once
// The JSON touchtuner-cli prints for scripts, read back by the tests: flat objects of numbers,
// booleans and nulls, alone or in an array.
#include <map>
#include <string>
#include <vector>

namespace clitest {

// The keys of stats, in the order printed.
inline const std::vector<std::string> kStatsKeys = {
    "channel", "samples", "idle_samples", "touched_samples", "ramp_samples", "baseline", "noise_pp",
    "noise_rms", "touch_level", "delta", "snr", "pass", "suggested_threshold",
};

struct Printed {
    std::vector<std::string> keys;  // in the order printed
    std::map<std::string, std::string> values;

    // The value of key as a number; a test failure when it is missing or no number.
    double Number(const std::string& key) const;
};

// One object ending in a line end; the values hold no comma or colon.
Printed ParseJsonObject(const std::string& text);
// An array of such objects ending in a line end.
std::vector<Printed> ParseJsonArray(const std::string& text);

} // namespace clitest
