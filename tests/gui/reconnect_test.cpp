// A lost link that is waited for: the serial board pulled and plugged back behind a path that is
// re-pointed to a new pseudo-terminal, the bridge gone from the HID list and back, unapplied edits
// against the table the board sends again, the stop during the wait, and the menu item that turns
// it all off.
#include "BoardTestSupport.h"
#include "ScratchFolder.h"

#include "record/RecordingReader.h"
#include "sim/SimPortPlug.h"

#include <wx/filename.h>

#include <filesystem>

namespace {

using namespace std::chrono_literals;

const char* const kWaiting = ">> 连接已断开，等待重新连接…";
const char* const kReconnected = ">>> 已重新连接，继续触摸调试.";
const char* const kStopped = ">>> 结束触摸调试.";

wxString KeptText(const char* channels)
{
    return wxString::Format(U8(">> 通道 %s 保留了未应用的修改，与目标板的参数不同."), channels);
}

// Types into a threshold box as the operator would.
void TypeThreshold(MainFrameProbe& probe, int row, const char* text)
{
    probe.rowBox(row)->SetValue(text);
}

// A session recorded, with its history paused, while its link is lost and found again: the
// recording and the pause go on over the wait, the recording's time runs on so that the wait shows
// as a gap, and the window opens the file.
void RecordAcrossALostLink(MainFrameProbe& probe, const std::function<void()>& pull,
                           const std::function<void()>& plugBack, const std::function<bool()>& sessionActive)
{
    ScratchFolder folder;
    const std::string path = folder.Path("across.csv");
    ASSERT_TRUE(probe.recording().Start(wxString::FromUTF8(path)));
    ASSERT_TRUE(WaitFor([&] { return probe.recording().Rows() >= 50; }));
    probe.Click(probe.pauseButton());
    ASSERT_TRUE(probe.historyChart().Paused());

    pull();
    ASSERT_TRUE(WaitFor([&] { return probe.reconnectWaiting(); }));
    const uint64_t rowsBeforeLoss = probe.recording().Rows();
    const uint64_t historyBeforeLoss = probe.historyChart().Session().EndIndex();
    EXPECT_TRUE(probe.recording().Recording()) << "the wait keeps the recording";
    plugBack();
    ASSERT_TRUE(WaitFor(sessionActive));
    ASSERT_TRUE(WaitFor([&] { return probe.recording().Rows() >= rowsBeforeLoss + 50; }));

    EXPECT_TRUE(probe.historyChart().Paused()) << "the reconnect keeps the paused view";
    EXPECT_GE(probe.historyChart().Session().EndIndex(), historyBeforeLoss + 50) << "nor empties the history";
    probe.Click(probe.startButton());
    ASSERT_FALSE(probe.recording().Recording());
    const RecordingLoad load = RecordingReader().Read(path);
    ASSERT_EQ(load.error, RecordingError::None) << "line " << load.line;
    std::vector<SampleRecord> rows;
    load.records->Read(rowsBeforeLoss - 1, 2, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_GT(rows[1].timeMs, rows[0].timeMs) << "the first sample after the wait comes after the last before it";
    // The loss and the return are marked in the file, the loss after the last sample before it.
    ASSERT_EQ(load.markers.All().size(), 2u);
    const Marker& lost = load.markers.All()[0];
    const Marker& back = load.markers.All()[1];
    EXPECT_EQ(lost.text, U8("连接断开").utf8_string());
    EXPECT_EQ(back.text, U8("重新连接").utf8_string());
    EXPECT_GE(lost.timeMs, rows[0].timeMs);
    EXPECT_LT(lost.timeMs, back.timeMs);
}

// The board on a pseudo-terminal reached through a link, the only port the window lists.
class SerialReconnectTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        folder = std::filesystem::path(wxFileName::CreateTempFileName("touchtuner-link").ToStdString());
        std::filesystem::remove(folder);
        std::filesystem::create_directory(folder);
        plug = std::make_unique<SimPortPlug>(board, (folder / "board").string());
        ASSERT_TRUE(plug->Plug());
        frame->ShowPorts({plug->LinkPath()});
        SelectUart();
        probe->SetAutoReconnect(true);
    }

    void TearDown() override
    {
        BoardTest::TearDown();
        plug.reset();
        std::filesystem::remove_all(folder);
    }

    void StartStreaming()
    {
        PressStart();
        ASSERT_TRUE(WaitFor([&] { return probe->channelCount() == 3 && probe->chartThreadRunning(); }));
    }

    std::filesystem::path folder;
    std::unique_ptr<SimPortPlug> plug;
};

TEST_F(SerialReconnectTest, TheSessionWaitsForTheBoardAndResumesOnTheNewTerminalKeepingEdits)
{
    SetBoardTable({{0, 50}, {1, 60}, {2, 70}});
    StartStreaming();
    TypeThreshold(*probe, 1, "65");
    ASSERT_EQ(probe->threshold()[1], 65);

    plug->Pull();

    ASSERT_TRUE(WaitFor([&] { return StatusText() == U8(kWaiting); }));
    EXPECT_EQ(StatusColour(), kTestErrorBar);
    EXPECT_TRUE(probe->reconnectWaiting());
    EXPECT_FALSE(probe->serialSessionActive());
    EXPECT_FALSE(probe->serialPortOpen());
    ExpectSessionControls(true); // the stop button ends the wait
    // Tries on the dangling path fail quietly: the wait is what stays on the bar.
    ASSERT_TRUE(WaitFor([&] { return probe->failedReconnectTries() >= 1; }));
    EXPECT_EQ(StatusText(), U8(kWaiting));

    // Meanwhile the board's own table changed in a row nobody edited.
    ASSERT_TRUE(board->SetParameters(2, 2, 80));
    ASSERT_TRUE(plug->Plug());

    ASSERT_TRUE(WaitFor([&] { return probe->serialSessionActive(); }));
    EXPECT_FALSE(probe->reconnectWaiting());
    // The bar tells of the return until the board's table, sent again, names the kept edit; on a
    // loaded machine the table may be in before the test looks (the USB tests below, which hold no
    // edit, see the return's text itself).
    const wxString shown = StatusText();
    EXPECT_TRUE(shown == U8(kReconnected) || shown == KeptText("2")) << shown.utf8_string();
    // The new board got the start frame: it streams its table and samples.
    ASSERT_TRUE(WaitFor([&] { return probe->threshold()[2] == 80; }));
    EXPECT_EQ(probe->rowBox(2)->GetValue(), "80");
    EXPECT_EQ(probe->threshold()[1], 65) << "the unapplied edit outlives the table sent again";
    EXPECT_EQ(probe->rowBox(1)->GetValue(), "65");
    EXPECT_EQ(probe->threshold()[0], 50);
    EXPECT_TRUE(WaitFor([&] { return StatusText() == KeptText("2"); }));
    ExpectSessionControls(true);

    // The ordinary stop still ends it, and the board hears it.
    PressStart();
    EXPECT_FALSE(probe->serialSessionActive());
    EXPECT_EQ(StatusText(), U8(kStopped));
}

TEST_F(SerialReconnectTest, ARecordingRunsOnAcrossTheWait)
{
    SetBoardTable({{0, 50}, {1, 60}, {2, 70}});
    StartStreaming();
    RecordAcrossALostLink(
        *probe, [&] { plug->Pull(); }, [&] { ASSERT_TRUE(plug->Plug()); },
        [&] { return probe->serialSessionActive(); });
}

wxString DroppedText(int count, const char* channels)
{
    return wxString::Format(U8(">> 目标板现在只有 %d 个通道，通道 %s 未应用的修改已放弃."), count, channels);
}

// The rows follow the count of the board that comes back; edits of rows it no longer has are named.
void ExpectRowsFollowTheReturningCount(MainFrameProbe& probe, int count)
{
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(probe.rowBox(k)->IsEnabled(), k < count);
        EXPECT_EQ(probe.rowChoice(k)->IsEnabled(), k < count);
    }
    EXPECT_EQ(probe.channelCount(), count);
}

TEST_F(SerialReconnectTest, ABoardBackWithFewerChannelsTakesItsRowsAndTheirEditsAreNamed)
{
    SetBoardTable({{0, 50}, {1, 60}, {2, 70}, {3, 80}});
    PressStart();
    ASSERT_TRUE(WaitFor([&] { return probe->channelCount() == 4 && probe->chartThreadRunning(); }));
    TypeThreshold(*probe, 2, "75");
    TypeThreshold(*probe, 3, "85");
    plug->Pull();
    ASSERT_TRUE(WaitFor([&] { return probe->reconnectWaiting(); }));

    ASSERT_TRUE(board->SetChannelCount(2));
    ASSERT_TRUE(plug->Plug());

    ASSERT_TRUE(WaitFor([&] { return probe->serialSessionActive() && probe->channelCount() == 2; }));
    EXPECT_TRUE(WaitFor([&] { return StatusText() == DroppedText(2, "3, 4"); }));
    EXPECT_EQ(StatusColour(), kTestErrorBar);
    ExpectRowsFollowTheReturningCount(*probe, 2);
}

TEST_F(SerialReconnectTest, TheStopButtonEndsTheWaitAndNothingStartsLater)
{
    SetBoardTable({{0, 50}, {1, 60}, {2, 70}});
    StartStreaming();
    plug->Pull();
    ASSERT_TRUE(WaitFor([&] { return probe->reconnectWaiting(); }));

    PressStart();

    EXPECT_FALSE(probe->reconnectWaiting());
    EXPECT_EQ(StatusText(), U8(kStopped));
    ExpectSessionControls(false);
    EXPECT_FALSE(probe->reconnectTimerRunning()) << "nothing looks for the board any more";
    ASSERT_TRUE(plug->Plug());
    Drain();
    EXPECT_FALSE(probe->serialSessionActive());
    EXPECT_EQ(StatusText(), U8(kStopped));
}

TEST_F(SerialReconnectTest, TurnedOffALostLinkEndsTheSessionAndTheChoiceIsRemembered)
{
    probe->SetAutoReconnect(false);
    SetBoardTable({{0, 50}, {1, 60}, {2, 70}});
    StartStreaming();
    plug->Pull();

    ASSERT_TRUE(WaitFor([&] { return !probe->serialSessionActive(); }));
    EXPECT_EQ(StatusText(), U8(">> 串口连接已断开，调试已结束！"));
    ExpectSessionControls(false);
    EXPECT_FALSE(probe->reconnectTimerRunning()) << "nothing looks for the board";
    ASSERT_TRUE(plug->Plug());
    Drain();
    EXPECT_FALSE(probe->serialSessionActive());
    EXPECT_FALSE(probe->reconnectWaiting());

    // A new window reads the choice back.
    MainFrame* second = new MainFrame(nullptr);
    MainFrameProbe secondProbe(*second);
    ASSERT_NE(secondProbe.autoReconnectItem(), nullptr);
    EXPECT_FALSE(secondProbe.autoReconnectItem()->IsChecked());
    secondProbe.SetAutoReconnect(true);
    second->Destroy();
    Drain();
}

using ToolsMenuTest = FrameTest;

TEST_F(ToolsMenuTest, TheToolsMenuStandsBeforeHelpWithTheReconnectItem)
{
    MainFrameProbe probe = Probe();
    wxMenuBar* bar = probe.menuBar();
    const int tools = bar->FindMenu(U8("工具"));
    ASSERT_NE(tools, wxNOT_FOUND);
    EXPECT_EQ(bar->GetMenu(static_cast<size_t>(tools) + 1), probe.helpMenu());
    wxMenuItem* item = probe.autoReconnectItem();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsCheckable());
}

class HidReconnectTest : public HidBoardTest {
protected:
    void SetUp() override
    {
        HidBoardTest::SetUp();
        probe->SetAutoReconnect(true);
        SetBoardTable({{0, 50}, {1, 60}});
    }

    void StartPolling()
    {
        PressStart();
        ASSERT_TRUE(probe->hidSessionActive());
        ASSERT_TRUE(WaitFor([&] { return probe->chartThreadRunning(); }));
    }

    void PullBridge()
    {
        board->Faults().Set(SimFault::Unplugged, true);
        ASSERT_TRUE(WaitFor([&] { return StatusText() == U8(kWaiting); }));
        EXPECT_EQ(StatusColour(), kTestErrorBar);
        EXPECT_FALSE(probe->hidSessionActive());
        EXPECT_FALSE(probe->pollThreadRunning());
        ExpectSessionControls(true);
    }
};

TEST_F(HidReconnectTest, TheBridgeBackInTheListStartsTheSessionAgain)
{
    StartPolling();
    PullBridge();
    board->SetDebugMode(false); // a replugged board starts outside its debug mode

    board->Faults().Set(SimFault::Unplugged, false);

    ASSERT_TRUE(WaitFor([&] { return probe->hidSessionActive(); }));
    EXPECT_EQ(StatusText(), U8(kReconnected));
    EXPECT_EQ(StatusColour(), kTestGreenBar);
    EXPECT_TRUE(board->InDebugMode());
    EXPECT_TRUE(probe->pollThreadRunning());
    Drain();
    EXPECT_EQ(StatusText(), U8(kReconnected)) << "no edit was held, so none is reported";
}

TEST_F(HidReconnectTest, AnEditMadeBeforeOrDuringTheWaitOutlivesTheTableReadAgain)
{
    StartPolling();
    TypeThreshold(*probe, 0, "45");
    PullBridge();
    probe->rowChoice(1)->SetSelection(7);
    wxCommandEvent pick(wxEVT_CHOICE, probe->rowChoice(1)->GetId());
    pick.SetInt(7);
    probe->rowChoice(1)->ProcessWindowEvent(pick);

    board->Faults().Set(SimFault::Unplugged, false);

    ASSERT_TRUE(WaitFor([&] { return probe->hidSessionActive(); }));
    EXPECT_EQ(probe->threshold()[0], 45);
    EXPECT_EQ(probe->rowBox(0)->GetValue(), "45");
    EXPECT_EQ(probe->channelMap()[1], 7);
    EXPECT_EQ(probe->rowChoice(1)->GetSelection(), 7);
    EXPECT_EQ(board->Threshold(0), 50) << "nothing is applied by the reconnect";
    EXPECT_TRUE(WaitFor([&] { return StatusText() == KeptText("1, 2"); }));
}

TEST_F(HidReconnectTest, ARecordingRunsOnAcrossTheWait)
{
    StartPolling();
    RecordAcrossALostLink(
        *probe, [&] { board->Faults().Set(SimFault::Unplugged, true); },
        [&] { board->Faults().Set(SimFault::Unplugged, false); }, [&] { return probe->hidSessionActive(); });
}

TEST_F(HidReconnectTest, ABoardBackWithFewerChannelsTakesItsRowsAndTheirEditsAreNamed)
{
    SetBoardTable({{0, 50}, {1, 60}, {2, 70}});
    StartPolling();
    ASSERT_EQ(probe->channelCount(), 3);
    TypeThreshold(*probe, 2, "75");
    PullBridge();

    ASSERT_TRUE(board->SetChannelCount(1));
    board->Faults().Set(SimFault::Unplugged, false);

    ASSERT_TRUE(WaitFor([&] { return probe->hidSessionActive(); }));
    EXPECT_TRUE(WaitFor([&] { return StatusText() == DroppedText(1, "3"); }));
    ExpectRowsFollowTheReturningCount(*probe, 1);
}

TEST_F(HidReconnectTest, ABoardThatStillDoesNotAnswerKeepsTheWaitGoing)
{
    StartPolling();
    PullBridge();
    board->Faults().Set(SimFault::NoReply, true);
    board->Faults().Set(SimFault::Unplugged, false);

    // Listed again but silent: the start fails and the wait goes on.
    ASSERT_TRUE(WaitFor([&] { return probe->failedReconnectTries() >= 1; }));
    EXPECT_FALSE(probe->hidSessionActive());
    EXPECT_TRUE(probe->reconnectWaiting());
    EXPECT_EQ(StatusText(), U8(kWaiting));

    board->Faults().Set(SimFault::NoReply, false);
    ASSERT_TRUE(WaitFor([&] { return probe->hidSessionActive(); }));
    EXPECT_EQ(StatusText(), U8(kReconnected));
}

} // namespace
