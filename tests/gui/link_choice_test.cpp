// The port choice read again as it opens and as a session starts, and the choice of one of several
// bridges: entries, kept selection, and which board gets the commands.
#include "BoardTestSupport.h"

#include "sim/SimHidBackend.h"

#include <gtest/gtest.h>

#include <wx/choice.h>

namespace {

// The ports the machine shows right now; the test plugs and pulls adapters by changing them. The
// window's source shares them, so a late tick of its device-list timer never reads a finished test's list.
struct FakeMachine {
    std::shared_ptr<std::vector<SerialPortInfo>> ports = std::make_shared<std::vector<SerialPortInfo>>();
    PortListSource Source() const
    {
        return PortListSource([shared = ports] { return *shared; });
    }
};

const SerialPortInfo kCh340{"/dev/ttyUSB0", "USB Serial", "1a86:7523", "", ""};
const SerialPortInfo kFtdi{"/dev/ttyUSB1", "FT232R USB UART", "0403:6001", "A50285BI", ""};
const SerialPortInfo kAcm{"/dev/ttyACM0", "Pico", "2e8a:000a", "", ""};

void OpenChoice(wxChoice* choice)
{
    wxCommandEvent event(wxEVT_COMBOBOX_DROPDOWN, choice->GetId());
    event.SetEventObject(choice);
    choice->ProcessWindowEvent(event);
}

std::vector<wxString> Entries(const wxChoice* choice)
{
    std::vector<wxString> entries;
    for (unsigned int i = 0; i < choice->GetCount(); ++i)
        entries.push_back(choice->GetString(i));
    return entries;
}

TEST_F(FrameTest, PortChoiceKeepsItsSelectionWhileThePortIsThere)
{
    MainFrameProbe p = Probe();
    FakeMachine machine;
    *machine.ports = {kCh340, kFtdi};
    p.portSource() = machine.Source();
    frame->ShowPorts({"/dev/pts/7", "/dev/ttyUSB0"}, MainFrame::MachinePorts::Listed);

    // The given ports first, a given port not listed twice, then the machine's with their adapters.
    EXPECT_EQ(Entries(p.portChoice()),
              (std::vector<wxString>{"/dev/pts/7", "/dev/ttyUSB0", U8("/dev/ttyUSB1 — FT232R USB UART (0403:6001, A50285BI)")}));
    EXPECT_EQ(p.portChoice()->GetSelection(), 0);
    p.portChoice()->SetSelection(2);

    *machine.ports = {kAcm, kCh340, kFtdi};
    OpenChoice(p.portChoice());
    ASSERT_EQ(p.portChoice()->GetCount(), 4u);
    EXPECT_EQ(p.portChoice()->GetString(2), U8("/dev/ttyACM0 — Pico (2e8a:000a)"));
    EXPECT_EQ(p.portChoice()->GetStringSelection(), U8("/dev/ttyUSB1 — FT232R USB UART (0403:6001, A50285BI)"));

    *machine.ports = {kAcm};
    p.DeviceListTick();
    EXPECT_EQ(p.portChoice()->GetCount(), 3u);
    EXPECT_EQ(p.portChoice()->GetSelection(), 0) << "the chosen adapter is gone: back to the first entry";
}

TEST_F(SerialBoardTest, StartingASessionReadsThePortsAgain)
{
    FakeMachine machine;
    probe->portSource() = machine.Source();
    frame->ShowPorts({}, MainFrame::MachinePorts::Listed);
    ASSERT_EQ(probe->portChoice()->GetCount(), 0u);

    // Plugged in after the list was read: the session finds it and opens the device name.
    *machine.ports = {{pty.SlavePath(), "USB Serial", "1a86:7523", "", ""}};
    PressStart();

    EXPECT_TRUE(probe->serialSessionActive());
    EXPECT_EQ(probe->portChoice()->GetStringSelection(), U8((pty.SlavePath() + " — USB Serial (1a86:7523)").c_str()));
    EXPECT_TRUE(WaitFor([&] { return board->InDebugMode(); }));
}

// Two bridges, each with its own board.
class TwoBridgeTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        second = std::make_shared<SimBoard>(8);
        second->SetSpikes(false);
        SimHidBackend::Options options;
        options.secondBoard = second;
        frame->UseHidBackend(std::make_shared<SimHidBackend>(board, options));
    }

    void ChooseBridge(int item)
    {
        probe->bridgeChoice()->SetSelection(item);
        wxCommandEvent event(wxEVT_CHOICE, probe->bridgeChoice()->GetId());
        event.SetEventObject(probe->bridgeChoice());
        event.SetInt(item);
        probe->bridgeChoice()->ProcessWindowEvent(event);
    }

    std::shared_ptr<SimBoard> second;
};

TEST_F(TwoBridgeTest, TheChosenBridgeGetsTheSessionAndTheApply)
{
    ASSERT_TRUE(probe->bridgeChoice()->IsShown());
    EXPECT_EQ(Entries(probe->bridgeChoice()),
              (std::vector<wxString>{SimHidBackend::kBridgeSerial, SimHidBackend::kSecondBridgeSerial}));
    EXPECT_EQ(probe->bridgeChoice()->GetSelection(), 0);
    ChooseBridge(1);

    PressStart();
    ASSERT_TRUE(probe->hidSessionActive());
    EXPECT_TRUE(second->InDebugMode());
    EXPECT_FALSE(board->InDebugMode());
    EXPECT_FALSE(probe->bridgeChoice()->IsEnabled()) << "the bridge cannot change under a session";
    PressStart();
    EXPECT_TRUE(probe->bridgeChoice()->IsEnabled());

    const uint8_t firstBefore = board->Threshold(0);
    probe->threshold()[0] = 77;
    probe->Click(probe->applyButton());
    EXPECT_EQ(StatusText(), U8(">>> 参数设置成功!"));
    EXPECT_EQ(second->Threshold(0), 77);
    EXPECT_EQ(board->Threshold(0), firstBefore);
}

TEST_F(TwoBridgeTest, WithOneBridgeLeftTheChoiceGoesAndTheFirstFoundIsUsed)
{
    ChooseBridge(1);
    board->Faults().Set(SimFault::Unplugged, true);

    // Opening a session reads the bridges again: only the second is there.
    PressStart();
    EXPECT_FALSE(probe->bridgeChoice()->IsShown());
    EXPECT_TRUE(probe->hidSessionActive());
    EXPECT_TRUE(second->InDebugMode());
    PressStart();

    // Plugged in again: the watch reads the bridges and the choice returns.
    board->Faults().Set(SimFault::Unplugged, false);
    probe->DeviceListTick();
    EXPECT_TRUE(probe->bridgeChoice()->IsShown());
    second->Faults().Set(SimFault::Unplugged, true);
    probe->DeviceListTick();
    EXPECT_FALSE(probe->bridgeChoice()->IsShown());
    second->Faults().Set(SimFault::Unplugged, false);

    // The USB button reads them too.
    probe->usbRadio()->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, probe->usbRadio()->GetId());
    event.SetEventObject(probe->usbRadio());
    event.SetInt(1);
    probe->usbRadio()->ProcessWindowEvent(event);
    EXPECT_TRUE(probe->bridgeChoice()->IsShown());
    EXPECT_EQ(probe->bridgeChoice()->GetCount(), 2u);
}

TEST_F(HidBoardTest, OneBridgeShowsNoBridgeChoice)
{
    EXPECT_FALSE(probe->bridgeChoice()->IsShown());
    PressStart();
    EXPECT_TRUE(probe->hidSessionActive());
    EXPECT_FALSE(probe->bridgeChoice()->IsShown());
}

} // namespace
