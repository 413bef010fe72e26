// Choosing the charted channel during a session on either link, and the automatic threshold taken
// from the signal on screen.
#include "BoardTestSupport.h"
#include "support/StepLog.h"

namespace {

const std::vector<BoardChannel> kFourChannels{{0, 60}, {1, 70}, {2, 80}, {3, 90}};

void ExpectLineAt(MainFrameProbe& probe, int value)
{
    EXPECT_EQ(probe.thresholdLayer()->GetName(), U8("触发阈值 ") + wxString::Format("%d", value));
    EXPECT_EQ(probe.thresholdLayer()->GetMinY(), value);
    EXPECT_EQ(probe.thresholdLayer()->GetMaxY(), value);
}

using HidSelectionTest = HidBoardTest;
using SerialSelectionTest = SerialBoardTest;

TEST_F(HidSelectionTest, ChannelThreeIsStreamedAndTheLineMovesToItsThreshold)
{
    SetBoardTable(kFourChannels);
    PressStart();
    ASSERT_TRUE(WaitFor([&] { return probe->sampleWindow().PointCount(0) >= 2; }));

    // Choosing the same item twice repeats the whole switch.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(board->SetCurrentChannelIndex(0));
        probe->shownThreshold() = 0;
        SelectDebugChannel(2);
        EXPECT_EQ(probe->currentChannel(), 3);
        EXPECT_EQ(board->CurrentChannelIndex(), 2);
        EXPECT_TRUE(probe->pollThreadRunning());
        EXPECT_EQ(probe->shownThreshold(), 80);
        ExpectLineAt(*probe, 80);
    }
}

TEST_F(HidSelectionTest, TheChannelChartedAtTheStartCanBeChosenAndAClosedListChoosesNothing)
{
    SetBoardTable(kFourChannels);
    PressStart();
    ASSERT_EQ(probe->debugChanCombo()->GetSelection(), 0);

    ASSERT_TRUE(board->SetCurrentChannelIndex(3)); // moved elsewhere: only a switch brings it back
    SelectDebugChannel(0);
    EXPECT_EQ(board->CurrentChannelIndex(), 0);
    EXPECT_EQ(probe->shownThreshold(), 60);

    ASSERT_TRUE(board->SetCurrentChannelIndex(3));
    SelectDebugChannel(-1);
    EXPECT_EQ(board->CurrentChannelIndex(), 3);
    EXPECT_EQ(probe->debugChanCombo()->GetSelection(), 0) << "the list closed, the item is back";
    EXPECT_EQ(probe->debugChanCombo()->GetValue(), "1 (TK0)");
}

TEST_F(HidSelectionTest, RefusedSwitchLeavesPollingStoppedAndTheLineWhereItWas)
{
    probe->SetAutoReconnect(false);
    StepLog bridgeSteps;
    frame->UseHidBackend(std::make_shared<CommandLoggingBackend>(std::make_shared<SimHidBackend>(board), bridgeSteps));
    SetBoardTable(kFourChannels);
    PressStart();
    ASSERT_TRUE(WaitFor([&] { return probe->sampleWindow().PointCount(0) >= 2; }));
    const wxString lineBefore = probe->thresholdLayer()->GetName();
    board->Faults().Set(SimFault::Unplugged, true);
    // The poll sees the bridge gone and queues the end of the session, which the event loop runs
    // only after the pick below: no events are run while waiting for the refused poll.
    ASSERT_TRUE(AwaitStepWithoutPumping(bridgeSteps, "refused"));

    SelectDebugChannel(2);

    EXPECT_EQ(probe->currentChannel(), 3);
    EXPECT_EQ(board->CurrentChannelIndex(), 0);
    EXPECT_FALSE(probe->pollThreadRunning());
    EXPECT_EQ(probe->thresholdLayer()->GetName(), lineBefore);
    // The refused switch said " Error Code: 00. Set the channel failed."; the gone bridge then
    // ends the session as lost.
    EXPECT_FALSE(probe->hidSessionActive());
    EXPECT_EQ(StatusText(), U8(">> USB 连接已断开，调试已结束！"));
}

TEST_F(SerialSelectionTest, ChannelThreeReachesTheBoardAndTheLineMovesToItsThreshold)
{
    SetBoardTable(kFourChannels);
    PressStart();
    ASSERT_TRUE(WaitFor([&] {
        return probe->channelCount() == 4 && probe->threshold()[3] == 90 && probe->sampleWindow().PointCount(0) >= 2;
    }));

    SelectDebugChannel(2);

    EXPECT_TRUE(probe->serialReaderRunning());
    EXPECT_EQ(probe->shownThreshold(), 80);
    ExpectLineAt(*probe, 80);
    // The board takes only the exact frame 55 56 06 02 02 00 as a switch to index 2.
    EXPECT_TRUE(WaitFor([&] { return board->CurrentChannelIndex() == 2; }));
    // Its samples now name that channel.
    EXPECT_TRUE(WaitFor([&] { return probe->currentChannel() == 3; }));
}

// The table arrives row by row after a serial start; the line shows the charted channel's threshold,
// not the last row's.
TEST_F(SerialSelectionTest, TheLineShowsTheChartedChannelOnceTheWholeTableHasArrived)
{
    SetBoardTable(kFourChannels);
    PressStart();
    ASSERT_TRUE(WaitFor([&] {
        return probe->channelCount() == 4 && probe->threshold()[3] == 90 && probe->sampleWindow().PointCount(0) >= 2;
    }));
    ASSERT_EQ(probe->currentChannel(), 1);
    EXPECT_TRUE(WaitFor([&] { return probe->thresholdLayer()->GetName() == U8("触发阈值 60"); }));
    // Another row's edit leaves it there; the charted row's own edit moves it at once.
    probe->rowBox(3)->SetValue("95");
    ExpectLineAt(*probe, 60);
    probe->rowBox(0)->SetValue("65");
    ExpectLineAt(*probe, 65);
}

struct AutoCase {
    const char* name;
    std::vector<double> samples; // in the chart's window
    int16_t proposed;
    bool stored; // false: only the shown threshold changes
    wxColour boxColour;
};

const AutoCase kAutoCases[] = {
    {"Max181", {20, 181, 40}, 90, true, *wxBLACK},
    {"Max41BelowRange", {41, -120, 3}, 20, true, kTestOutOfRange},
    {"SinglePoint", {121}, 60, false, *wxBLACK},
};

class AutoThresholdTest : public BoardTest, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(AutoThresholdTest, HalfTheWindowMaximumGoesToTheChartedChannel)
{
    const AutoCase& c = GetParam();
    probe->channelCount() = 4;
    probe->currentChannel() = 4;
    probe->thresholdEditsLive() = true;
    const ChannelValues before = probe->threshold();
    const wxString lineBefore = probe->thresholdLayer()->GetName();
    for (size_t i = 0; i < c.samples.size(); ++i)
        probe->sampleWindow().AppendPoint(PlotPoint{static_cast<double>(i), c.samples[i]}, 0);
    probe->autoButton()->Enable();

    probe->Click(probe->autoButton());

    EXPECT_EQ(probe->shownThreshold(), c.proposed);
    ChannelValues expected = before;
    if (c.stored) {
        expected[3] = c.proposed;
        ExpectLineAt(*probe, c.proposed);
        EXPECT_EQ(probe->rowBox(3)->GetValue(), wxString::Format("%d", c.proposed));
        EXPECT_EQ(probe->rowBox(3)->GetForegroundColour(), c.boxColour);
    } else {
        EXPECT_EQ(probe->thresholdLayer()->GetName(), lineBefore);
        EXPECT_EQ(probe->rowBox(3)->GetValue(), wxString::Format("%d", before[3]));
    }
    EXPECT_EQ(probe->threshold(), expected);
}

INSTANTIATE_TEST_SUITE_P(Windows, AutoThresholdTest, ::testing::ValuesIn(kAutoCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
