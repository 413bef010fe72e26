#include "record/ReplaySource.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Samples at 1000, 1010, ... 1190 ms of the recording, numbered in their sample field.
void FillRecording(SampleHistory& recording)
{
    for (int n = 0; n < 20; ++n)
        recording.Append(SampleRecord{uint64_t(1000 + 10 * n), 1, int16_t(n), 0});
}

class ReplaySourceTest : public ::testing::Test {
protected:
    // The recording is whole before its replay is made, as a loaded file is.
    ReplaySourceTest()
    {
        FillRecording(m_recording);
        m_source.emplace(m_recording, [this](const SampleRecord& record) { m_handed.push_back(record); });
    }

    ReplaySource& Replay() { return *m_source; }

    std::vector<int> Handed() const
    {
        std::vector<int> numbers;
        for (const SampleRecord& record : m_handed)
            numbers.push_back(record.sample);
        return numbers;
    }

    SampleHistory m_recording{100};
    std::vector<SampleRecord> m_handed;
    std::optional<ReplaySource> m_source;
};

TEST_F(ReplaySourceTest, HandsRecordsOnWhenTheirTimeComesAtEachSpeed)
{
    struct Case {
        ReplaySpeed speed;
        uint64_t wallMs;        // after the start
        size_t handedSoFar;     // records due by then
    };
    const Case cases[] = {
        {ReplaySpeed::Normal, 0, 1},   {ReplaySpeed::Normal, 9, 1},    {ReplaySpeed::Normal, 10, 2},
        {ReplaySpeed::Normal, 95, 10}, {ReplaySpeed::Normal, 190, 20}, {ReplaySpeed::Fast, 2, 1},
        {ReplaySpeed::Fast, 3, 2},     {ReplaySpeed::Fast, 25, 11},    {ReplaySpeed::Fastest, 1, 2},
        {ReplaySpeed::Fastest, 6, 10}, {ReplaySpeed::Fastest, 12, 20}, {ReplaySpeed::Fastest, 500, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(unsigned(c.speed)) + ", at " + std::to_string(c.wallMs) + " ms");
        Replay().Rewind();
        m_handed.clear();
        Replay().Play(c.speed, 50000);
        EXPECT_EQ(Replay().Advance(50000 + c.wallMs), c.handedSoFar);
        EXPECT_EQ(m_handed.size(), c.handedSoFar);
        EXPECT_EQ(Replay().Finished(), c.handedSoFar == 20);
    }
}

TEST_F(ReplaySourceTest, PauseHoldsThePlaceAndSpeedChangesDoNotJump)
{
    EXPECT_EQ(Replay().Advance(100), 0u) << "nothing before Play";
    Replay().Play(ReplaySpeed::Normal, 100);
    Replay().Advance(100);
    Replay().Advance(125);  // recording time 1025: samples 0..2
    Replay().Pause(130);    // recording time 1030
    EXPECT_EQ(Replay().Advance(5000), 0u);
    Replay().Play(ReplaySpeed::Fast, 6000);
    Replay().Advance(6000);  // sample 3 at 1030 was due when paused
    Replay().Advance(6010);  // recording time 1070: samples 4..7
    // Playing on at another speed starts from where the replay is, not from the pause.
    Replay().Play(ReplaySpeed::Normal, 6010);
    Replay().Advance(6015);  // 1075
    Replay().Advance(6020);  // 1080: sample 8
    EXPECT_EQ(Handed(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Replay().Position(), 9u);

    // A clock that steps back hands nothing on twice.
    EXPECT_EQ(Replay().Advance(6000), 0u);
    Replay().Rewind();
    EXPECT_FALSE(Replay().Playing());
    m_handed.clear();
    Replay().Play(ReplaySpeed::Fastest, 0);
    Replay().Advance(1000);
    EXPECT_EQ(Handed().size(), 20u);
    EXPECT_EQ(Handed().front(), 0);
    EXPECT_TRUE(Replay().Finished());
}

// A seek goes on from the first record at or after the time chosen, at the speed the replay plays
// at, forwards and back, paused or playing; times outside the recording keep to its ends.
TEST_F(ReplaySourceTest, SeekGoesOnFromTheChosenTimeAtTheSpeedChosen)
{
    EXPECT_EQ(Replay().StartMs(), 1000u);
    EXPECT_EQ(Replay().EndMs(), 1190u);
    Replay().Play(ReplaySpeed::Fast, 0);
    Replay().Advance(10);  // 1040: samples 0..4
    Replay().Seek(1125, 10);
    EXPECT_EQ(Replay().Position(), 13u);
    EXPECT_EQ(Replay().ClockAt(10), 1125u);
    Replay().Advance(20);  // 1165 at 4x: samples 13..16
    EXPECT_EQ(Handed(), (std::vector<int>{0, 1, 2, 3, 4, 13, 14, 15, 16}));

    m_handed.clear();
    Replay().Seek(1010, 20);  // back, still playing
    Replay().Advance(25);     // 1030
    EXPECT_EQ(Handed(), (std::vector<int>{1, 2, 3}));

    m_handed.clear();
    Replay().Pause(25);
    Replay().Seek(1050, 500);
    EXPECT_EQ(Replay().Advance(900), 0u) << "a paused replay stays paused where it went";
    Replay().Play(ReplaySpeed::Normal, 1000);
    Replay().Advance(1010);  // 1060
    EXPECT_EQ(Handed(), (std::vector<int>{5, 6}));

    Replay().Seek(0, 1010);
    EXPECT_EQ(Replay().Position(), 0u) << "before the start: the first record";
    Replay().Seek(5000, 1010);
    EXPECT_EQ(Replay().ClockAt(1010), 1190u) << "past the end: the last record";
    m_handed.clear();
    Replay().Advance(1010);
    EXPECT_EQ(Handed(), (std::vector<int>{19}));
    EXPECT_TRUE(Replay().Finished());
}

TEST(ReplaySourceEmptyTest, AnEmptyRecordingIsFinishedAtOnce)
{
    SampleHistory recording(4);
    int handed = 0;
    ReplaySource replay(recording, [&](const SampleRecord&) { ++handed; });
    replay.Play(ReplaySpeed::Normal, 0);
    EXPECT_EQ(replay.Advance(1000), 0u);
    EXPECT_TRUE(replay.Finished());
    EXPECT_EQ(handed, 0);
}

} // namespace
