// The window as it comes up: captions, initial values and states, link choice, the single instance,
// and the geometry kept from one run to the next.
#include "GuiTestSupport.h"

#include <wx/weakref.h>

#include <string>
#include <vector>

namespace {

// The literals are UTF-8 bytes. A plain conversion from const char* goes through the current
// locale's encoding, which could garble the Chinese captions, so the decoding is spelled out.
wxString U(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}

// States become words so that captions, flags and numbers fit the same text comparison and a
// mismatch prints readably. IsEnabled also counts disabled parents.
wxString Enabled(const wxWindow* window)
{
    return window->IsEnabled() ? "enabled" : "disabled";
}

// IsShown reads the window's own flag, not its ancestors', so a control can count as shown while
// the frame itself is not on screen.
wxString Shown(const wxWindow* window)
{
    return window->IsShown() ? "shown" : "hidden";
}

// The bool parameter also takes a masked style flag: whichever bit is tested, a nonzero result
// becomes "on" and zero "off".
wxString On(bool on)
{
    return on ? "on" : "off";
}

wxString Decimal(long value)
{
    return wxString::Format("%ld", value);
}

// One expectation as data. The actual text is read when the entry is built, not when it is
// compared, so the window must already be in the state under test.
struct Check {
    std::string what;
    wxString actual;
    wxString expected;
};

} // namespace

TEST_F(FrameTest, StartsWithChineseCaptionsIdleControlsAndDefaultTable)
{
    MainFrameProbe p = Probe();
    // Asks for less than the minimum before the list below reads the sizes. The client size entry
    // then expects 1400x800, not 100x100.
    frame->SetClientSize(100, 100); // the minimum holds
    std::vector<Check> checks = {
        {"title", frame->GetTitle(), U("触控调试软件")},
        {"start button", p.startButton()->GetLabel(), U(">>  开始调试")},
        {"row 1 tooltip", p.rowLabel(0)->GetToolTipText(),
         U("说明：如果覆盖物太厚或手指按键面积不够，导致无法触发，可将此值减小；如果易误触，适当调大。范围 30~250。")},
        {"apply button", p.applyButton()->GetLabel(), U("应用当前参数")},
        {"export button", p.exportButton()->GetLabel(), U("导出参数文件")},
        {"auto button", p.autoButton()->GetLabel(), U("自动阈值选择")},
        {"debug channel button", p.debugChanButton()->GetLabel(), U("通道")},
        {"menu title", p.menuBar()->GetMenuLabel(HelpMenuIndex(*p.menuBar())), U("帮助")},
        {"manual item", p.userManualItem()->GetItemLabelText(), U("帮助")},
        {"about item", p.aboutItem()->GetItemLabel(), U("关于")},
        {"apply button", Enabled(p.applyButton()), "disabled"},
        {"export button", Enabled(p.exportButton()), "disabled"},
        {"auto button", Enabled(p.autoButton()), "disabled"},
        {"debug channel button", Enabled(p.debugChanButton()), "disabled"},
        {"debug channel combo", Enabled(p.debugChanCombo()), "disabled"},
        {"start button", Enabled(p.startButton()), "enabled"},
        {"slider", Shown(p.slider()), "hidden"},
        {"USB radio", On(p.usbRadio()->GetValue()), "on"},
        {"UART radio", On(p.uartRadio()->GetValue()), "off"},
        {"USB link", On(p.useUsbLink()), "on"},
        {"live edits", On(p.thresholdEditsLive()), "on"},
        {"current channel", Decimal(p.currentChannel()), "1"},
        {"channel count", Decimal(p.channelCount()), "0"},
        {"minimum client size", Decimal(frame->GetMinClientSize().x) + "x" + Decimal(frame->GetMinClientSize().y),
         "1400x800"},
        {"client size", Decimal(frame->GetClientSize().x) + "x" + Decimal(frame->GetClientSize().y), "1400x800"},
        {"maximize box", On(frame->GetWindowStyleFlag() & wxMAXIMIZE_BOX), "off"},
        {"minimize box", On(frame->GetWindowStyleFlag() & wxMINIMIZE_BOX), "on"},
        {"close box", On(frame->GetWindowStyleFlag() & wxCLOSE_BOX), "on"},
    };
    // Rows are indexed from 0 but named and captioned from 1: k = 0 gives "row 1 caption" with the
    // number 1 at the end of the expected text.
    for (int k = 0; k < kChannelRows; ++k) {
        const std::string row = "row " + std::to_string(k + 1) + " ";
        checks.push_back({row + "caption", p.rowButton(k)->GetLabel(), U("通道") + Decimal(k + 1)});
        checks.push_back({row + "label", p.rowLabel(k)->GetLabel(), U("触发阈值")});
        checks.push_back({row + "box", p.rowBox(k)->GetValue(), "50"});
        checks.push_back({row + "button", Enabled(p.rowButton(k)), "disabled"});
        checks.push_back({row + "choice", Enabled(p.rowChoice(k)), "disabled"});
        checks.push_back({row + "box", Enabled(p.rowBox(k)), "disabled"});
    }
    // The table behind the rows is checked over its own length: entry i maps to i, so entry 3
    // holds 3, and its threshold is 50.
    for (int i = 0; i < kChannelTableSize; ++i) {
        const std::string entry = "entry " + std::to_string(i) + " ";
        checks.push_back({entry + "mapping", Decimal(p.channelMap()[i]), Decimal(i)});
        checks.push_back({entry + "threshold", Decimal(p.threshold()[i]), "50"});
    }
    // EXPECT rather than ASSERT, so one wrong entry does not hide the ones after it.
    for (const Check& check : checks)
        EXPECT_EQ(check.actual, check.expected) << check.what;
}

TEST_F(FrameTest, PortChoiceShowsTheGivenPortsAndNothingSelectedWhenThereAreNone)
{
    MainFrameProbe p = Probe();
    frame->ShowPorts({"/dev/pts/7", "/dev/ttyUSB0"});
    // Fatal, because the lines below index entries 0 and 1.
    ASSERT_EQ(p.portChoice()->GetCount(), 2u);
    EXPECT_EQ(p.portChoice()->GetString(0), "/dev/pts/7");
    EXPECT_EQ(p.portChoice()->GetString(1), "/dev/ttyUSB0");
    EXPECT_EQ(p.portChoice()->GetSelection(), 0);

    // Follows a filled list on purpose: an entry or selection left over from the two ports would
    // show here.
    frame->ShowPorts({});
    EXPECT_EQ(p.portChoice()->GetCount(), 0u);
    EXPECT_EQ(p.portChoice()->GetSelection(), wxNOT_FOUND);
}

TEST_F(FrameTest, LinkRadioButtonsChooseTheLinkOfTheNextSession)
{
    struct Case {
        const char* name;
        std::vector<bool> pressUsb; // true: "USB", false: "UART", in this order
        bool usb;
    };
    const Case cases[] = {
        {"UART", {false}, false},
        {"UART then USB", {false, true}, true},
        {"USB twice then UART", {true, true, false}, false},
    };
    MainFrameProbe p = Probe();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from USB, whatever the case before left behind, so the lone "UART"
        // press has to change the flag to pass.
        p.useUsbLink() = true;
        for (bool usb : c.pressUsb) {
            wxRadioButton* radio = usb ? p.usbRadio() : p.uartRadio();
            // SetValue moves the button without sending an event, so the press is completed by
            // hand. ProcessWindowEvent runs the handlers before returning, which lets the flag be
            // read straight after the loop. For {true, true, false} the last press decides: UART.
            radio->SetValue(true);
            wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
            event.SetEventObject(radio);
            event.SetInt(1);
            radio->ProcessWindowEvent(event);
        }
        EXPECT_EQ(p.useUsbLink(), c.usb);
    }
}

TEST(MainFrameGeometry, PositionAndSizeComeBackOnTheNextConstruction)
{
    const wxPoint position(61, 47);
    // Larger in both directions than the 1400x800 minimum client area, so the minimum does not
    // force another size.
    const wxSize size(1466, 877);

    auto* first = new MainFrame(nullptr);
    first->Move(position);
    first->SetSize(size);
    ASSERT_EQ(first->GetSize(), size) << "the display refused the size; nothing to restore";
    // Destroy only schedules a top-level window for deletion. Drain follows so that the first
    // window is finished before the second is constructed.
    first->Destroy();
    Drain();

    auto* second = new MainFrame(nullptr);
    EXPECT_EQ(second->GetPosition(), position);
    EXPECT_EQ(second->GetSize(), size);
    second->Destroy();
    Drain();
}

// The only test that goes through the single-instance accessor: the pointer is never reset.
TEST(MainFrameInstance, OneWindowThatClosesNormally)
{
    MainFrame* first = MainFrame::Instance();
    ASSERT_NE(first, nullptr);
    // Counted after the first call, so only a window built by the second call could change the
    // number.
    const size_t windows = wxTopLevelWindows.size();
    EXPECT_EQ(MainFrame::Instance(), first);
    EXPECT_EQ(wxTopLevelWindows.size(), windows) << "a second call built another window";

    // The weak reference turns null when the window is deleted, so its end can be watched without
    // touching the raw pointer, which dangles from then on.
    wxWeakRef<MainFrame> alive(first);
    first->Show();
    // Forced, so a close handler cannot veto it. The deletion itself comes later, hence the wait.
    EXPECT_TRUE(first->Close(true));
    EXPECT_TRUE(WaitFor([&] { return alive.get() == nullptr; }));
}
