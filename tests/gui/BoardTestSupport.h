#pragma once
// Fixtures for the window tests that run against the simulated board: a fresh window per test with
// the board behind the HID seam, or on a pseudo-terminal as the only port of the port choice.
#include "GuiTestSupport.h"

#include "sim/SimBoard.h"
#include "sim/SimHidBackend.h"
#include "sim/SimSerialPty.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include <dlfcn.h>

// The window's texts are UTF-8 in the source.
inline wxString U8(const char* text)
{
    return wxString::FromUTF8(text);
}

// Colours the operator is meant to see, written out here rather than taken from the window's code.
inline const wxColour kTestGreenBar(116, 234, 116);
inline const wxColour kTestGreyBar(240, 240, 240);
inline const wxColour kTestErrorBar(255, 135, 55);
inline const wxColour kTestTouched(9, 145, 255);
inline const wxColour kTestUntouched(201, 230, 230);
inline const wxColour kTestOutOfRange(230, 23, 66);

// What the session controls show: the start button's caption and which of them can be used.
struct ControlState {
    wxString caption;
    bool apply, exportHeader, autoThreshold, usb, uart;

    bool operator==(const ControlState& o) const
    {
        return caption == o.caption && apply == o.apply && exportHeader == o.exportHeader &&
               autoThreshold == o.autoThreshold && usb == o.usb && uart == o.uart;
    }
    friend void PrintTo(const ControlState& s, std::ostream* out)
    {
        *out << "{" << s.caption.ToStdString(wxConvUTF8) << " apply " << s.apply << " export " << s.exportHeader
             << " auto " << s.autoThreshold << " usb " << s.usb << " uart " << s.uart << "}";
    }
};

struct BoardChannel {
    uint8_t mapping;
    uint8_t threshold;
};

// A new window per test, destroyed (workers stopped and joined) at the end.
class BoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new MainFrame(nullptr);
        probe.emplace(*frame);
        board = std::make_shared<SimBoard>(7);
        board->SetSpikes(false);
    }

    void TearDown() override
    {
        if (frame != nullptr) {
            frame->Destroy();
            Drain();
        }
    }

    // Gives the board these channels (count and parameter block).
    void SetBoardTable(const std::vector<BoardChannel>& channels)
    {
        ASSERT_TRUE(board->SetChannelCount(static_cast<int>(channels.size())));
        for (size_t i = 0; i < channels.size(); ++i)
            ASSERT_TRUE(board->SetParameters(static_cast<int>(i), channels[i].mapping, channels[i].threshold));
    }

    void PressStart() { probe->Click(probe->startButton()); }

    void SelectUart()
    {
        probe->uartRadio()->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, probe->uartRadio()->GetId());
        event.SetEventObject(probe->uartRadio());
        event.SetInt(1);
        probe->uartRadio()->ProcessWindowEvent(event);
    }

    // Chooses an item of the charted-channel selector as the operator would: the list opens and
    // closes, then GTK makes the clicked item the active one, which raises the selection event only
    // when the active item changes. A negative index closes the list without a pick.
    void SelectDebugChannel(int index)
    {
        wxComboBox* combo = probe->debugChanCombo();
        SendComboEvent(combo, wxEVT_COMBOBOX_DROPDOWN);
        SendComboEvent(combo, wxEVT_COMBOBOX_CLOSEUP);
        if (index >= 0) {
            // Looked up in the running process: the build has no GTK development headers.
            using SetActive = void (*)(void* comboBox, int index);
            static const auto setActive = reinterpret_cast<SetActive>(dlsym(RTLD_DEFAULT, "gtk_combo_box_set_active"));
            ASSERT_NE(setActive, nullptr);
            setActive(combo->GetHandle(), index);
        }
        Drain();
    }

    static void SendComboEvent(wxComboBox* combo, wxEventType type)
    {
        wxCommandEvent event(type, combo->GetId());
        event.SetEventObject(combo);
        combo->ProcessWindowEvent(event);
    }

    wxString StatusText() { return probe->statusBar()->GetStatusText(0); }
    wxColour StatusColour() { return probe->statusBar()->GetBackgroundColour(); }

    ControlState Controls()
    {
        return {probe->startButton()->GetLabel(), probe->applyButton()->IsEnabled(),
                probe->exportButton()->IsEnabled(), probe->autoButton()->IsEnabled(),
                probe->usbRadio()->IsEnabled(),       probe->uartRadio()->IsEnabled()};
    }

    // The controls that mark a running session, or one that has been stopped.
    void ExpectSessionControls(bool running)
    {
        EXPECT_EQ(probe->startButton()->GetLabel(), running ? U8("==  结束调试") : U8(">>  开始调试"));
        EXPECT_EQ(probe->applyButton()->IsEnabled(), !running);
        EXPECT_EQ(probe->exportButton()->IsEnabled(), !running);
        EXPECT_EQ(probe->autoButton()->IsEnabled(), running);
        EXPECT_EQ(probe->usbRadio()->IsEnabled(), !running);
        EXPECT_EQ(probe->uartRadio()->IsEnabled(), !running);
    }

    // The window's table and rows show the board's channels, and only those rows are enabled.
    void ExpectRowsShow(const std::vector<BoardChannel>& channels)
    {
        ASSERT_EQ(probe->channelCount(), static_cast<int8_t>(channels.size()));
        for (int k = 0; k < kChannelRows; ++k) {
            SCOPED_TRACE(k);
            const bool used = k < static_cast<int>(channels.size());
            EXPECT_EQ(probe->rowChoice(k)->IsEnabled(), used);
            EXPECT_EQ(probe->rowBox(k)->IsEnabled(), used);
            if (!used)
                continue;
            EXPECT_EQ(probe->channelMap()[k], channels[k].mapping);
            EXPECT_EQ(probe->threshold()[k], channels[k].threshold);
            EXPECT_EQ(probe->rowChoice(k)->GetSelection(), channels[k].mapping);
            EXPECT_EQ(probe->rowBox(k)->GetValue(), wxString::Format("%d", channels[k].threshold));
        }
        EXPECT_TRUE(probe->debugChanCombo()->IsEnabled());
        EXPECT_EQ(probe->debugChanCombo()->GetCount(), channels.size());
    }

    MainFrame* frame = nullptr;
    std::optional<MainFrameProbe> probe;
    std::shared_ptr<SimBoard> board;
};

// How the board reaches the window: behind the HID seam, or on a pseudo-terminal that is the only
// port the window lists, with the serial link selected.
enum class BoardLink { Hid, Serial };

// The board on the link the derived fixture or the test's parameter names.
class LinkedBoardTest : public BoardTest {
protected:
    void Attach(BoardLink link)
    {
        if (link == BoardLink::Hid) {
            frame->UseHidBackend(std::make_shared<SimHidBackend>(board));
            return;
        }
        ASSERT_TRUE(pty.Start(board));
        frame->ShowPorts({pty.SlavePath()});
        SelectUart();
    }

    // The window goes before the board: its reader holds the line.
    void TearDown() override
    {
        BoardTest::TearDown();
        pty.Stop();
    }

    SimSerialPty pty;  // started only for the serial link
};

class HidBoardTest : public LinkedBoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        Attach(BoardLink::Hid);
    }
};

class SerialBoardTest : public LinkedBoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        Attach(BoardLink::Serial);
    }
};
