// The drift summary against made-up recordings whose level drifts along a known line, with a known
// jump and known presses: the per-minute levels, the drift, the largest step and the touches.
#include "drift_recording.h"

#include "record/DriftCsv.h"
#include "record/DriftSummary.h"
#include "record/RecordingReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

namespace {

using namespace drifttest;

// The CSV written to a file and read back as the window and the command line read a recording.
std::unique_ptr<SampleHistory> LoadCsv(const std::string& csv)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("touchtuner_drift_" + std::to_string(std::random_device()()) + ".csv");
    std::ofstream(path, std::ios::binary) << csv;
    RecordingLoad load = RecordingReader().Read(path.string());
    std::filesystem::remove(path);
    EXPECT_EQ(load.error, RecordingError::None) << "line " << load.line;
    return std::move(load.records);
}

std::string Body(const std::string& csv)
{
    return csv.substr(csv.find('\n') + 1);
}

TEST(DriftSummaryTest, FindsTheLevelOfEachMinuteItsDriftAndItsLargestStep)
{
    struct Case {
        const char* name;
        DriftScenario scenario;
        std::optional<double> drift;
        std::optional<double> largestStep;
        uint64_t touches;
        uint64_t longestTouchMs;
    };
    const uint64_t tenMinutes = 600000;
    const Case cases[] = {
        {"steady", {1, 0, tenMinutes, 100, 0, 0, 0, {}}, 0.0, 0.0, 0, 0},
        {"rising by 2 a minute", {1, 0, tenMinutes, 100, 2, 0, 0, {}}, 18.0, 2.0, 0, 0},
        {"a jump of 30 at minute 4 on a slow rise", {4, 0, tenMinutes, 60, 1, 30, 4, {}}, 39.0, 31.0, 0, 0},
        {"falling, with a drop of 20 at minute 6", {10, 0, tenMinutes, 150, -3, -20, 6, {}}, -47.0, -23.0, 0, 0},
        // The touched rows are no idle level: the minutes read as if the key had not been pressed.
        {"presses leave the level alone",
         {2, 0, tenMinutes, 120, 0, 0, 0, {{65000, 400}, {200000, 800}, {599000, 1000}}},
         0.0, 0.0, 3, 995},
        {"a recording started late in a session counts from its first row",
         {3, 1234567, 5 * 60000, 90, 2, 0, 0, {{1000, 300}}}, 8.0, 2.0, 1, 300},
        // One minute of level: nothing to compare it with.
        {"shorter than a minute", {1, 0, 30000, 100, 0, 0, 0, {{5000, 250}}}, std::nullopt, std::nullopt, 1, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<SampleHistory> recording = LoadCsv(DriftRecordingCsv(c.scenario));
        ASSERT_TRUE(recording);
        const std::vector<ChannelDrift> drifts = SummarizeDrift(*recording);
        ASSERT_EQ(drifts.size(), 1u);
        const ChannelDrift& drift = drifts.front();
        EXPECT_EQ(drift.channel, c.scenario.channel);
        EXPECT_EQ(drift.samples, c.scenario.lengthMs / kPeriodMs);
        ASSERT_EQ(drift.minutes.size(), (c.scenario.lengthMs + 59999) / 60000);
        for (uint64_t m = 0; m < drift.minutes.size(); ++m) {
            SCOPED_TRACE("minute " + std::to_string(m));
            const MinuteLevel& minute = drift.minutes[m];
            EXPECT_EQ(minute.minute, m);
            ASSERT_TRUE(minute.baseline && minute.noisePp);
            const DriftScenario& s = c.scenario;
            // The last, short minute's middle lies earlier than the full minute's.
            const double expected = m * 60000 + 60000 <= s.lengthMs ? LevelOfMinute(s, m)
                                                                    : s.level + s.perMinute * (s.lengthMs / 120000.0);
            EXPECT_NEAR(*minute.baseline, expected, 1.0);
            // A minute of drift widens the band by the drift.
            EXPECT_NEAR(*minute.noisePp, kNoisePp + std::abs(s.perMinute), 1.0);
        }
        ASSERT_EQ(drift.drift.has_value(), c.drift.has_value());
        ASSERT_EQ(drift.largestStep.has_value(), c.largestStep.has_value());
        if (c.drift) {
            EXPECT_NEAR(*drift.drift, *c.drift, 1.0);
            EXPECT_NEAR(*drift.largestStep, *c.largestStep, 1.0);
        }
        EXPECT_EQ(drift.touches, c.touches);
        EXPECT_EQ(drift.longestTouchMs, c.longestTouchMs);
    }
}

TEST(DriftSummaryTest, EachChannelOfTheFileHasItsOwnMinutes)
{
    // Channel 6 for three minutes, then the stream switched to channel 2 for two.
    const DriftScenario first{6, 0, 3 * 60000, 100, 0, 0, 0, {{1000, 500}}};
    const DriftScenario second{2, 3 * 60000, 2 * 60000, 50, 5, 0, 0, {}};
    const std::unique_ptr<SampleHistory> recording =
        LoadCsv(DriftRecordingCsv(first) + Body(DriftRecordingCsv(second)));
    ASSERT_TRUE(recording);
    const std::vector<ChannelDrift> drifts = SummarizeDrift(*recording);
    ASSERT_EQ(drifts.size(), 2u);
    EXPECT_EQ(drifts[0].channel, 2);
    EXPECT_EQ(drifts[1].channel, 6);
    ASSERT_EQ(drifts[0].minutes.size(), 2u);
    EXPECT_EQ(drifts[0].minutes[0].minute, 3u);
    EXPECT_EQ(drifts[0].minutes[1].minute, 4u);
    EXPECT_NEAR(*drifts[0].drift, 5.0, 1.0);
    EXPECT_EQ(drifts[0].touches, 0u);
    ASSERT_EQ(drifts[1].minutes.size(), 3u);
    EXPECT_EQ(drifts[1].minutes[2].minute, 2u);
    EXPECT_NEAR(*drifts[1].drift, 0.0, 1.0);
    EXPECT_EQ(drifts[1].touches, 1u);
    EXPECT_EQ(drifts[1].longestTouchMs, 500u);
}

TEST(DriftSummaryTest, ASessionsHistoryCountsFromTheOldestSampleItStillHolds)
{
    const DriftScenario scenario{1, 0, 5 * 60000, 100, 4, 0, 0, {}};
    const std::unique_ptr<SampleHistory> recording = LoadCsv(DriftRecordingCsv(scenario));
    ASSERT_TRUE(recording);
    // Room for the last two minutes only, as the session's ring keeps its last ten.
    SampleHistory session(2 * 60000 / kPeriodMs);
    std::vector<SampleRecord> records;
    recording->Read(0, SIZE_MAX, records);
    for (const SampleRecord& record : records)
        session.Append(record);
    const std::vector<ChannelDrift> drifts = SummarizeDrift(session);
    ASSERT_EQ(drifts.size(), 1u);
    ASSERT_EQ(drifts[0].minutes.size(), 2u);
    EXPECT_NEAR(*drifts[0].minutes[0].baseline, LevelOfMinute(scenario, 3), 1.0);
    EXPECT_NEAR(*drifts[0].minutes[1].baseline, LevelOfMinute(scenario, 4), 1.0);
}

TEST(DriftSummaryTest, AMinuteWithoutIdleRowsHasNoLevel)
{
    // The key held through the whole second minute.
    const DriftScenario scenario{1, 0, 3 * 60000, 100, 0, 0, 0, {{59000, 62000}}};
    const std::unique_ptr<SampleHistory> recording = LoadCsv(DriftRecordingCsv(scenario));
    ASSERT_TRUE(recording);
    const std::vector<ChannelDrift> drifts = SummarizeDrift(*recording);
    ASSERT_EQ(drifts.size(), 1u);
    ASSERT_EQ(drifts[0].minutes.size(), 3u);
    EXPECT_FALSE(drifts[0].minutes[1].baseline);
    EXPECT_FALSE(drifts[0].minutes[1].noisePp);
    // The neighbours either side of the gap are compared.
    EXPECT_NEAR(*drifts[0].largestStep, 0.0, 1.0);
    EXPECT_EQ(drifts[0].longestTouchMs, 62000u);
    EXPECT_EQ(FormatDriftCsv(drifts), "channel,minute,baseline,noise_pp\n1,0,100,4\n1,1,,\n1,2,100,4\n");
}

TEST(DriftSummaryTest, AnEmptyHistoryHasNoChannels)
{
    EXPECT_TRUE(SummarizeDrift(SampleHistory(10)).empty());
    EXPECT_EQ(FormatDriftCsv({}), "channel,minute,baseline,noise_pp\n");
}

} // namespace
