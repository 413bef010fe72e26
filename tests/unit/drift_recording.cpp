/*
 * Turns a scenario into sample CSV text: each row takes the level on the drifting line, adds the
 * next noise value in turn and, during a press, the finger's rise. LevelOfMinute reads the same
 * line, so the expected levels follow the recorded ones. Nothing is random, so equal scenarios
 * give equal text.
 */
#include "drift_recording.h"

#include "record/SampleCsv.h"

#include <cmath>

namespace drifttest {

namespace {

double LevelAt(const DriftScenario& scenario, uint64_t sinceStartMs)
{
    const double level = scenario.level + scenario.perMinute * double(sinceStartMs) / 60000.0;
    // Whole-number division: with stepMinute 4 the jump starts exactly at 240000 ms.
    return sinceStartMs / 60000 >= scenario.stepMinute ? level + scenario.step : level;
}

bool Pressed(const DriftScenario& scenario, uint64_t sinceStartMs)
{
    for (const Press& press : scenario.presses) {
        // The end is exclusive: a press at 1000 for 300 ms marks the rows from 1000 to 1295.
        if (sinceStartMs >= press.atMs && sinceStartMs < press.atMs + press.forMs)
            return true;
    }
    return false;
}

} // namespace

double LevelOfMinute(const DriftScenario& scenario, uint64_t minute)
{
    // The middle of a straight line is its median.
    return LevelAt(scenario, minute * 60000 + 30000);
}

std::string DriftRecordingCsv(const DriftScenario& scenario)
{
    std::string csv(kSampleCsvHeader);
    csv += '\n';
    size_t row = 0;
    for (uint64_t t = 0; t < scenario.lengthMs; t += kPeriodMs, ++row) {
        const bool pressed = Pressed(scenario, t);
        const int value = int(std::lround(LevelAt(scenario, t))) + kNoise[row % std::size(kNoise)] +
                          (pressed ? kFingerRise : 0);
        // Channels count from 1, so channel 4 sets mask 8; the 16-bit mask has room up to channel
        // 16.
        const SampleRecord record{scenario.startMs + t, scenario.channel, int16_t(value),
                                  uint16_t(pressed ? 1u << (scenario.channel - 1) : 0u)};
        char text[kSampleCsvRowMax];
        csv.append(text, FormatSampleCsvRow(record, text));
    }
    return csv;
}

} // namespace drifttest
