// What the window takes from the board's serial frames: the charted channel and the touch
// indicators from sample frames, and the channel table only as far as the window's rows reach.
#include "BoardTestSupport.h"

namespace {

using AcquisitionTest = BoardTest;
using SerialAcquisitionTest = SerialBoardTest;

// A sample frame: channel index, sample and touch mask, lowest byte first.
std::vector<uint8_t> SampleFrameBytes(uint16_t channelIndex, int16_t sample, uint16_t touchMask)
{
    const auto word = static_cast<uint16_t>(sample);
    return {0x55,
            0x56,
            0x0A,
            0x07,
            static_cast<uint8_t>(channelIndex & 0xFF),
            static_cast<uint8_t>(channelIndex >> 8),
            static_cast<uint8_t>(word & 0xFF),
            static_cast<uint8_t>(word >> 8),
            static_cast<uint8_t>(touchMask & 0xFF),
            static_cast<uint8_t>(touchMask >> 8)};
}

TEST_F(AcquisitionTest, ChartedChannelIndicatorFollowsItsOwnMaskBitAfterTheStartDelay)
{
    probe->channelCount() = 5;
    frame->SetChannelRowsEnabled(5, true);
    const std::vector<uint8_t> touched = SampleFrameBytes(4, 100, 0x0010);
    frame->ParseSerialInput(touched.data(), touched.size());
    EXPECT_EQ(probe->currentChannel(), 5);
    EXPECT_EQ(probe->touchMask(), 0x0010);

    // The first 51 ticks of a session leave the indicators alone.
    for (int tick = 0; tick < 51; ++tick)
        probe->Tick();
    EXPECT_EQ(probe->debugChanButton()->GetBackgroundColour(), kTestUntouched);
    EXPECT_EQ(probe->rowButton(4)->GetBackgroundColour(), kTestUntouched);

    struct Step {
        uint16_t mask;
        wxColour charted; // indicator of the charted channel (channel 5, bit 4)
        wxColour row3;    // channel 4's row button (bit 3)
    };
    const Step steps[] = {
        {0x0010, kTestTouched, kTestUntouched},
        {0x0008, kTestUntouched, kTestTouched},
        {0x0000, kTestUntouched, kTestUntouched},
        {0x0018, kTestTouched, kTestTouched},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mask);
        const std::vector<uint8_t> bytes = SampleFrameBytes(4, 100, step.mask);
        frame->ParseSerialInput(bytes.data(), bytes.size());
        probe->Tick();
        EXPECT_EQ(probe->debugChanButton()->GetBackgroundColour(), step.charted);
        EXPECT_EQ(probe->rowButton(4)->GetBackgroundColour(), step.charted);
        EXPECT_EQ(probe->rowButton(3)->GetBackgroundColour(), step.row3);
    }
}

TEST_F(SerialAcquisitionTest, CountAboveTenEnablesTheTenRowsOnly)
{
    SetBoardTable({{0, 60}, {1, 61}, {2, 62}, {3, 63}});
    board->Faults().Set(SimFault::CountAbove10, true);

    PressStart();

    ASSERT_TRUE(WaitFor([&] { return probe->channelCount() != 0; }));
    EXPECT_EQ(probe->channelCount(), kChannelRows);
    for (int k = 0; k < kChannelRows; ++k) {
        EXPECT_TRUE(probe->rowChoice(k)->IsEnabled()) << k;
        EXPECT_TRUE(probe->rowBox(k)->IsEnabled()) << k;
    }
    EXPECT_EQ(probe->debugChanCombo()->GetCount(), static_cast<unsigned>(kChannelRows));
    // The session goes on: samples still reach the chart.
    EXPECT_TRUE(WaitFor([&] { return probe->chartThreadRunning(); }));
}

TEST_F(SerialAcquisitionTest, SettingsIndexOutsideTheTableWritesNothing)
{
    SetBoardTable({{3, 70}, {2, 71}, {1, 72}, {0, 73}});
    board->Faults().Set(SimFault::IndexAbove20, true);
    const ChannelValues mappingBefore = probe->channelMap();
    const ChannelValues thresholdBefore = probe->threshold();

    PressStart();

    // Samples come after the settings frames on the line, so once they are charted the settings
    // have been seen.
    ASSERT_TRUE(WaitFor([&] { return probe->channelCount() == 4 && probe->chartThreadRunning(); }));
    Drain();
    EXPECT_EQ(probe->channelMap(), mappingBefore);
    EXPECT_EQ(probe->threshold(), thresholdBefore);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(probe->rowBox(k)->GetValue(), wxString::Format("%d", thresholdBefore[k])) << k;
}

TEST_F(AcquisitionTest, SettingsThatFollowTheCountRefreshTheRowsAlreadyShown)
{
    // The board sends its channel count before the settings: when the rows are shown from the
    // count first, the settings that arrive after it must still reach them.
    const std::vector<uint8_t> count = {0x55, 0x56, 0x06, 0x06, 0x03, 0x00};
    frame->ParseSerialInput(count.data(), count.size());
    ASSERT_TRUE(WaitFor([&] { return probe->debugChanCombo()->GetCount() == 3; }));
    EXPECT_EQ(probe->rowBox(1)->GetValue(), "50");

    const std::vector<uint8_t> settings = {0x55, 0x56, 0x0A, 0x05, 0x01, 0x00, 0x07, 0x00, 0x4B, 0x00};
    frame->ParseSerialInput(settings.data(), settings.size());
    ASSERT_TRUE(WaitFor([&] { return probe->threshold()[1] == 75; }));
    EXPECT_EQ(probe->rowBox(1)->GetValue(), "75");
    EXPECT_EQ(probe->rowChoice(1)->GetSelection(), 7);
    EXPECT_EQ(probe->debugChanCombo()->GetString(1), "2 (TK7)") << "the selector names the row's new key";
    EXPECT_EQ(probe->rowBox(0)->GetValue(), "50") << "rows without new settings stay as shown";
}

} // namespace
