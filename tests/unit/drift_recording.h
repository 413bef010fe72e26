#pragma once
// A recording made up for the drift summary's tests: one channel's idle level drifting along a
// straight line, with a jump at a whole minute and presses of the key, written as the sample CSV.
#include <cstdint>
#include <string>
#include <vector>

namespace drifttest {

struct Press {
    uint64_t atMs = 0;
    uint64_t forMs = 0;
};

struct DriftScenario {
    int channel = 1;
    uint64_t startMs = 0;      // the first row's time
    uint64_t lengthMs = 0;     // rows every kPeriodMs until then
    double level = 100;        // the idle level at the start
    double perMinute = 0;      // its drift
    int step = 0;              // added to the level from stepMinute on
    uint64_t stepMinute = 0;
    std::vector<Press> presses;  // times from the start
};

constexpr uint64_t kPeriodMs = 5;
// The noise added to the level, in turn: median 0, peak to peak 4.
constexpr int kNoise[] = {-2, 1, 0, -1, 2};
constexpr int kNoisePp = 4;
constexpr int kFingerRise = 80;

// The level of minute m, as the median of its idle rows finds it (within a count).
double LevelOfMinute(const DriftScenario& scenario, uint64_t minute);
std::string DriftRecordingCsv(const DriftScenario& scenario);

} // namespace drifttest
