// What the window shows when the board or its link fails during a session or an apply, and that
// a stop always stops: a silent board, a bridge pulled mid-session, a serial line that stays quiet.
#include "BoardTestSupport.h"

#include "debug/FirstFrameWatch.h"
#include "support/StepLog.h"

#include <chrono>
#include <string>

namespace {

const char* const kStopped = ">>> 结束触摸调试.";
const char* const kStarted = ">>> 连接成功，开始触摸调试.";
const char* const kBridgeLost = ">> USB 连接已断开，调试已结束！";
const char* const kSerialQuiet = ">> 未收到目标板数据，请检查串口、波特率和接线！";

using LinkFailureTest = HidBoardTest;

// The name becomes the last part of the test's name, so it must be letters and digits and differ
// within one suite.
struct FaultCase {
    const char* name;
    SimFault fault;
};

std::string CaseName(const ::testing::TestParamInfo<FaultCase>& info)
{
    return info.param.name;
}

class SilentApplyTest : public HidBoardTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SilentApplyTest, TheApplyShowsTheFailedEnterDebugAndWritesNothing)
{
    SetBoardTable({{9, 99}, {8, 98}});
    board->Faults().Set(GetParam().fault, true);
    // No session has filled the window here, so the row count and threshold are set directly and
    // the button is enabled by hand; 40 differs from the board's 99 so that a write would show.
    probe->channelCount() = 2;
    probe->threshold()[0] = 40;
    probe->applyButton()->Enable();

    probe->Click(probe->applyButton());

    EXPECT_EQ(StatusText(), U8(" Error Code: 00. Enter the debug failed."));
    EXPECT_EQ(StatusColour(), kTestErrorBar);
    EXPECT_EQ(board->Threshold(0), 99);
}

INSTANTIATE_TEST_SUITE_P(Faults, SilentApplyTest,
                         ::testing::Values(FaultCase{"NoReply", SimFault::NoReply},
                                           FaultCase{"LateReply", SimFault::LateReply}),
                         CaseName);

class LostMidSessionTest : public HidBoardTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(LostMidSessionTest, PollsThatKeepFailingEndTheSessionWithAnError)
{
    // Without automatic reconnection a lost link ends the session.
    probe->SetAutoReconnect(false);
    PressStart();
    // The fault waits until the chart thread runs; otherwise the later checks that both threads
    // are gone could pass because they had not started yet.
    ASSERT_TRUE(WaitFor([&] { return probe->chartThreadRunning(); }));

    board->Faults().Set(GetParam().fault, true);

    // Nobody presses stop here: the failing polls alone have to bring the session to its end.
    ASSERT_TRUE(WaitFor([&] { return !probe->hidSessionActive(); }));
    EXPECT_EQ(StatusText(), U8(kBridgeLost));
    EXPECT_EQ(StatusColour(), kTestErrorBar);
    ExpectSessionControls(false);
    EXPECT_FALSE(probe->debugChanCombo()->IsEnabled());
    EXPECT_FALSE(probe->pollThreadRunning());
    EXPECT_FALSE(probe->chartThreadRunning());
    EXPECT_TRUE(probe->thresholdEditsLive());
    Drain();
    EXPECT_EQ(StatusText(), U8(kBridgeLost)) << "nothing of the lost session comes after its end";

    // Back again: a new session starts as the first did.
    board->Faults().Set(GetParam().fault, false);
    PressStart();
    EXPECT_TRUE(probe->hidSessionActive());
    EXPECT_EQ(StatusText(), U8(kStarted));
}

// A pulled bridge, and a bridge whose board stopped answering.
INSTANTIATE_TEST_SUITE_P(Faults, LostMidSessionTest,
                         ::testing::Values(FaultCase{"Unplugged", SimFault::Unplugged},
                                           FaultCase{"NoReply", SimFault::NoReply}),
                         CaseName);

TEST_F(LinkFailureTest, TheStopEndsTheSessionWhenTheBoardCannotBeTold)
{
    PressStart();
    ASSERT_TRUE(WaitFor([&] { return probe->chartThreadRunning(); }));
    board->Faults().Set(SimFault::Unplugged, true);

    PressStart();

    // The second press was the stop, and this is checked without waiting: threads included, it has
    // to be complete when the click returns.
    EXPECT_FALSE(probe->hidSessionActive());
    ExpectSessionControls(false);
    EXPECT_FALSE(probe->pollThreadRunning());
    EXPECT_FALSE(probe->chartThreadRunning());
    EXPECT_EQ(StatusText(), U8(" Error Code: 00. Exit the debug failed."));
    EXPECT_EQ(StatusColour(), kTestErrorBar);
    Drain(); // the workers are joined: what they queued before the stop runs now
    EXPECT_EQ(StatusText(), U8(" Error Code: 00. Exit the debug failed."));
}

TEST_F(LinkFailureTest, FailedPollsQueuedBeforeTheStopDoNotCoverItsMessage)
{
    StepLog bridgeSteps;
    // The logging backend wraps one on the same simulated board and has to be in place before the
    // start, since the wait below reads its steps.
    frame->UseHidBackend(std::make_shared<CommandLoggingBackend>(std::make_shared<SimHidBackend>(board), bridgeSteps));
    PressStart();
    ASSERT_TRUE(WaitFor([&] { return probe->chartThreadRunning(); }));
    board->Faults().Set(SimFault::NoReply, true); // polls time out; the exit-debug write still goes
    // Pumping here could let the window handle the failed polls and end the session itself, and
    // the next press would then start a session instead of stopping one.
    ASSERT_TRUE(AwaitStepWithoutPumping(bridgeSteps, "no reply"));

    PressStart();
    Drain();

    EXPECT_FALSE(probe->hidSessionActive());
    EXPECT_EQ(StatusText(), U8(kStopped));
    EXPECT_EQ(StatusColour(), kTestGreyBar);
}

using SerialQuietTest = SerialBoardTest;

TEST_F(SerialQuietTest, ASilentBoardIsReportedAndALateOneStillStreams)
{
    board->Faults().Set(SimFault::NoReply, true);
    PressStart();
    // A serial start does not wait for the board: success shows at once, and silence is found out
    // later.
    EXPECT_EQ(StatusText(), U8(kStarted));

    ASSERT_TRUE(WaitFor([&] { return StatusText() == U8(kSerialQuiet); }));
    EXPECT_EQ(StatusColour(), kTestErrorBar);
    // Unlike on the HID link, silence here is a warning that leaves the session open, so the late
    // board is picked up without another start.
    EXPECT_TRUE(probe->serialSessionActive());
    ExpectSessionControls(true);
    const size_t pointsWhileQuiet = probe->sampleWindow().PointCount(0);

    board->Faults().Set(SimFault::NoReply, false);

    ASSERT_TRUE(WaitFor([&] { return StatusText() == U8(kStarted); }));
    EXPECT_EQ(StatusColour(), kTestGreenBar);
    EXPECT_TRUE(WaitFor([&] { return probe->sampleWindow().PointCount(0) > pointsWhileQuiet; }));
}

TEST_F(SerialQuietTest, ABoardThatAnswersIsNeverCalledSilent)
{
    PressStart();
    // The channel count comes from the board, so the board has been heard before the quiet time is
    // waited out.
    ASSERT_TRUE(WaitFor([&] { return probe->channelCount() == 4; }));

    // This wait is meant to time out: it lasts half a second longer than the quiet time, so a
    // warning that was still due would have been seen.
    const bool warned = WaitFor([&] { return StatusText() == U8(kSerialQuiet); },
                                FirstFrameWatch::kQuietTime + std::chrono::milliseconds(500));

    EXPECT_FALSE(warned);
    EXPECT_TRUE(probe->serialSessionActive());
}

TEST_F(SerialQuietTest, AStoppedSessionIsNotCalledSilentLater)
{
    board->Faults().Set(SimFault::NoReply, true);
    PressStart();
    PressStart();

    // The condition is never true, so this just keeps the window's events running past the quiet
    // time; Drain alone could return before a late warning came due.
    WaitFor([] { return false; }, FirstFrameWatch::kQuietTime + std::chrono::milliseconds(500));

    EXPECT_EQ(StatusText(), U8(kStopped));
}

} // namespace
