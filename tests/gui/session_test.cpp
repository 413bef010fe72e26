// Debug sessions started and stopped from the window's button, over the HID bridge and over the
// serial port, with the simulated board on the other side.
#include "BoardTestSupport.h"

#include "device/LinuxBaudRate.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A machine with no bridge plugged in.
class NoBridgeBackend : public HidBackend {
public:
    std::vector<HidDeviceInfo> Enumerate() override { return {}; }
    std::unique_ptr<HidDevice> OpenPath(const std::string&) override { return nullptr; }
};

// Threads of this process that carry no name of their own: the window's workers inherit the
// program's name, while the toolkit names the threads it starts.
int UnnamedThreadCount()
{
    std::string programName;
    std::getline(std::ifstream("/proc/self/comm"), programName);
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        count += name == programName ? 1 : 0;
    }
    return count;
}

using HidSessionTest = HidBoardTest;
using SerialSessionTest = SerialBoardTest;

TEST_F(HidSessionTest, StartShowsTheBoardAndStopUndoesItTwice)
{
    const std::vector<BoardChannel> channels{{2, 60}, {0, 70}, {1, 80}};
    SetBoardTable(channels);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        PressStart();
        EXPECT_TRUE(probe->hidSessionActive());
        ExpectSessionControls(true);
        ExpectRowsShow(channels);
        EXPECT_EQ(StatusText(), U8(">>> 连接成功，开始触摸调试."));
        EXPECT_EQ(StatusColour(), kTestGreenBar);
        EXPECT_TRUE(board->InDebugMode());
        EXPECT_TRUE(probe->pollThreadRunning());
        // The chart thread is started anew by the first batch of each session.
        EXPECT_TRUE(WaitFor([&] { return probe->chartThreadRunning(); }));
        EXPECT_GE(probe->sampleWindow().PointCount(0), 5u);

        PressStart();
        EXPECT_FALSE(probe->hidSessionActive());
        ExpectSessionControls(false);
        EXPECT_FALSE(probe->debugChanCombo()->IsEnabled());
        EXPECT_EQ(StatusText(), U8(">>> 结束触摸调试."));
        EXPECT_EQ(StatusColour(), kTestGreyBar);
        EXPECT_FALSE(probe->pollThreadRunning());
        EXPECT_FALSE(probe->chartThreadRunning());
        EXPECT_FALSE(board->InDebugMode());
        EXPECT_TRUE(probe->thresholdEditsLive());
    }
}

struct HidStartFailure {
    const char* name;
    bool bridgeListed;
    std::optional<SimFault> fault;
    const char* message;
};

// The bridge present and the board silent, late or not itself is as much a failure as no bridge.
const HidStartFailure kHidStartFailures[] = {
    {"NoBridge", false, std::nullopt, " Error Code: 00. Enter the debug failed."},
    {"Unplugged", true, SimFault::Unplugged, " Error Code: 00. Enter the debug failed."},
    {"NonzeroStatus", true, SimFault::NonzeroStatus, " Error Code: 05.\n Enter the debug failed."},
    {"NoReply", true, SimFault::NoReply, " Error Code: 00. Enter the debug failed."},
    {"LateReply", true, SimFault::LateReply, " Error Code: 00. Enter the debug failed."},
    {"WrongSignature", true, SimFault::WrongSignature, " Error Code: 00. Get the channel failed."},
};

class HidStartFailureTest : public HidBoardTest, public ::testing::WithParamInterface<HidStartFailure> {};

TEST_P(HidStartFailureTest, LeavesTheWindowIdle)
{
    const HidStartFailure& failure = GetParam();
    if (!failure.bridgeListed)
        frame->UseHidBackend(std::make_shared<NoBridgeBackend>());
    if (failure.fault)
        board->Faults().Set(*failure.fault, true);
    const ControlState controlsBefore = Controls();

    PressStart();

    EXPECT_FALSE(probe->hidSessionActive());
    EXPECT_EQ(Controls(), controlsBefore);
    EXPECT_EQ(probe->startButton()->GetLabel(), U8(">>  开始调试"));
    EXPECT_FALSE(probe->pollThreadRunning());
    EXPECT_TRUE(probe->thresholdEditsLive());
    Drain();
    EXPECT_FALSE(probe->chartThreadRunning());
    EXPECT_EQ(StatusText(), U8(failure.message));
    EXPECT_EQ(StatusColour(), kTestErrorBar);
}

INSTANTIATE_TEST_SUITE_P(Faults, HidStartFailureTest, ::testing::ValuesIn(kHidStartFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialSessionTest, StartFillsTheTableFromTheBoardAndTheStopFrameGoesOutBeforeTheClose)
{
    const std::vector<BoardChannel> channels{{1, 45}, {0, 90}, {3, 120}};
    SetBoardTable(channels);

    PressStart();
    EXPECT_TRUE(probe->serialSessionActive());
    EXPECT_TRUE(probe->serialReaderRunning());
    ExpectSessionControls(true);
    EXPECT_EQ(StatusText(), U8(">>> 连接成功，开始触摸调试."));
    EXPECT_EQ(StatusColour(), kTestGreenBar);
    ASSERT_TRUE(WaitFor([&] { return probe->channelCount() == 3 && probe->threshold()[2] == 120; }));
    ExpectRowsShow(channels);
    EXPECT_TRUE(WaitFor([&] { return probe->chartThreadRunning(); }));
    EXPECT_GE(probe->sampleWindow().PointCount(0), 5u);
    EXPECT_TRUE(board->InDebugMode());

    PressStart();
    EXPECT_FALSE(probe->serialSessionActive());
    ExpectSessionControls(false);
    EXPECT_FALSE(probe->debugChanCombo()->IsEnabled());
    EXPECT_EQ(StatusText(), U8(">>> 结束触摸调试."));
    EXPECT_EQ(StatusColour(), kTestGreyBar);
    EXPECT_FALSE(probe->serialReaderRunning());
    EXPECT_FALSE(probe->serialPortOpen());
    EXPECT_TRUE(probe->thresholdEditsLive());
    // Only the stop frame takes the board out of debug mode: closing the port does not.
    EXPECT_TRUE(WaitFor([&] { return !board->InDebugMode(); }));
    // The chart keeps the last window on screen.
    EXPECT_TRUE(probe->chartThreadRunning());
}

struct BaudCase {
    const char* typed;
    int expected;
};

class SerialBaudTest : public SerialBoardTest, public ::testing::WithParamInterface<BaudCase> {};

TEST_P(SerialBaudTest, OpensThePortAtTheTypedRateOr115200)
{
    // A second handle on the same terminal sees the line settings the window's open made.
    const int line = open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(line, 0);
    probe->baudBox()->ChangeValue(GetParam().typed);

    PressStart();

    EXPECT_TRUE(probe->serialSessionActive());
    EXPECT_EQ(serialos::ReadOutputBaud(line), GetParam().expected);
    close(line);
}

INSTANTIATE_TEST_SUITE_P(Rates, SerialBaudTest, ::testing::Values(BaudCase{"", 115200}, BaudCase{"57600", 57600}));

class SerialBadPortTest : public SerialBoardTest, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(SerialBadPortTest, ReportsTheOpenFailureAndStaysIdle)
{
    frame->ShowPorts(GetParam());
    const ControlState controlsBefore = Controls();

    PressStart();

    EXPECT_EQ(StatusText(), U8(">> 打开串口失败！"));
    EXPECT_EQ(StatusColour(), kTestGreyBar);
    EXPECT_FALSE(probe->serialSessionActive());
    EXPECT_FALSE(probe->serialReaderRunning());
    EXPECT_EQ(Controls(), controlsBefore);
    EXPECT_EQ(probe->startButton()->GetLabel(), U8(">>  开始调试"));
}

INSTANTIATE_TEST_SUITE_P(Ports, SerialBadPortTest,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"/dev/touchtuner-test-no-such-port"}));

TEST_F(SerialSessionTest, HangUpMidSessionEndsItWithAnError)
{
    // Without automatic reconnection a lost link ends the session.
    probe->SetAutoReconnect(false);
    PressStart();
    ASSERT_TRUE(WaitFor([&] { return probe->chartThreadRunning(); }));

    board->Faults().Set(SimFault::Unplugged, true);

    ASSERT_TRUE(WaitFor([&] { return !probe->serialSessionActive(); }));
    EXPECT_EQ(StatusText(), U8(">> 串口连接已断开，调试已结束！"));
    EXPECT_EQ(StatusColour(), kTestErrorBar);
    ExpectSessionControls(false);
    EXPECT_FALSE(probe->debugChanCombo()->IsEnabled());
    EXPECT_FALSE(probe->serialReaderRunning());
    EXPECT_FALSE(probe->serialPortOpen());

    // The adapter is gone for good: the next start says so and the window stays idle.
    PressStart();
    EXPECT_EQ(StatusText(), U8(">> 打开串口失败！"));
    EXPECT_FALSE(probe->serialSessionActive());
}

// Closing the window while samples stream: every worker ends with it, and the board is told to
// leave debug mode first so that it does not go on streaming.
void ExpectSessionEndsWithTheWindow(MainFrame*& frame, const SimBoard& board, int threadsWithoutSession)
{
    EXPECT_GT(UnnamedThreadCount(), threadsWithoutSession); // the check below can see workers
    ASSERT_TRUE(board.InDebugMode());
    delete frame;
    frame = nullptr;
    Drain(); // nothing queued for the window may run now
    EXPECT_TRUE(WaitFor([&] { return UnnamedThreadCount() == threadsWithoutSession; }))
        << UnnamedThreadCount() << " threads left, " << threadsWithoutSession << " expected";
    EXPECT_TRUE(WaitFor([&] { return !board.InDebugMode(); }));
}

TEST_F(HidSessionTest, ClosingTheWindowMidSessionEndsTheSession)
{
    const int threadsWithoutSession = UnnamedThreadCount();
    PressStart();
    ASSERT_TRUE(WaitFor([&] { return probe->chartThreadRunning(); }));
    ExpectSessionEndsWithTheWindow(frame, *board, threadsWithoutSession);
}

TEST_F(SerialSessionTest, ClosingTheWindowMidSessionEndsTheSession)
{
    const int threadsWithoutSession = UnnamedThreadCount();
    PressStart();
    ASSERT_TRUE(WaitFor([&] { return probe->chartThreadRunning(); }));
    ExpectSessionEndsWithTheWindow(frame, *board, threadsWithoutSession);
}

} // namespace
