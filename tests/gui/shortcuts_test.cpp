// The shortcuts: each on its menu item, each doing what its button or item does; the window quit
// from the 文件 menu as closing it would; the file dialogs' folders and offered names.
#include "BoardTestSupport.h"
#include "ScratchFolder.h"

#include "FileChooser.h"
#include "ui/tuning/TuningGuideDialog.h"
#include "unit/cli_process.h"

#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/regex.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using clitest::ReadWholeFile;
using clitest::WriteWholeFile;

// Every file dialog the window opens, as it would have come up; each is cancelled.
class FileDialogWatch : public wxModalDialogHook {
public:
    // Registering is what makes the toolkit consult the hook; the base class's destructor takes it
    // off again, so a watch acts only within its own scope.
    FileDialogWatch() { Register(); }

    // The texts are copied out while the dialog exists, so a test can read them after it has gone.
    struct Seen {
        wxString title, folder, name, filter;
    };
    std::vector<Seen> seen;

protected:
    // The toolkit calls this before a modal dialog is shown. wxID_NONE lets the dialog come up as
    // usual; any other value becomes the result of ShowModal and nothing is shown.
    int Enter(wxDialog* dialog) override
    {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (files == nullptr)
            return wxID_NONE;
        seen.push_back({files->GetMessage(), files->GetDirectory(), files->GetFilename(), files->GetWildcard()});
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

class ShortcutsTest : public HidBoardTest {
protected:
    // Waits for all three rows as well as the session, because stepping round from the first
    // channel to the last depends on the full count.
    void StartSession()
    {
        ASSERT_TRUE(probe->Choose("调试", "开始/结束调试"));
        ASSERT_TRUE(WaitFor([&] { return probe->hidSessionActive() && probe->channelCount() == 3; }));
    }
    void SetUp() override
    {
        HidBoardTest::SetUp();
        // Set before any session starts: StartSession waits for exactly these three channels.
        SetBoardTable({{0, 50}, {1, 60}, {2, 70}});
    }
    // The key goes straight to the chart's handlers and is dealt with before this returns, so it
    // needs neither keyboard focus nor a wait before the state is checked.
    void PressSpaceOnTheChart()
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_SPACE;
        key.SetEventObject(probe->plot());
        probe->plot()->ProcessWindowEvent(key);
    }
};

} // namespace

TEST_F(ShortcutsTest, EachShortcutIsShownOnItsMenuItem)
{
    struct Case {
        const char* menu;
        const char* item;
        int flags;
        int key;
    };
    const Case cases[] = {
        {"文件", "打开录制…", wxACCEL_CTRL, 'O'},
        {"文件", "导出参数文件…", wxACCEL_CTRL, 'E'},
        {"文件", "开始/停止录制", wxACCEL_CTRL, 'R'},
        {"文件", "退出", wxACCEL_CTRL, 'Q'},
        {"编辑", "撤销", wxACCEL_CTRL, 'Z'},
        {"编辑", "重做", wxACCEL_CTRL, 'Y'},
        {"调试", "开始/结束调试", wxACCEL_NORMAL, WXK_F5},
        {"调试", "上一通道", wxACCEL_NORMAL, WXK_PAGEUP},
        {"调试", "下一通道", wxACCEL_NORMAL, WXK_PAGEDOWN},
        {"工具", "调参向导…", wxACCEL_CTRL, 'G'},
        {"帮助", "帮助", wxACCEL_NORMAL, WXK_F1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " " + c.item);
        wxMenuItem* item = probe->MenuItem(c.menu, c.item);
        ASSERT_NE(item, nullptr);
        // GetAccel hands over a new entry that the caller must delete, or null for an item without
        // a shortcut.
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        ASSERT_NE(accel, nullptr);
        EXPECT_EQ(accel->GetFlags(), c.flags);
        EXPECT_EQ(accel->GetKeyCode(), c.key);
    }
    // Redo answers Ctrl+Shift+Z too.
    const auto extra = probe->MenuItem("编辑", "重做")->GetExtraAccels();
    // Stops the test here if the list is empty, before its first element is read.
    ASSERT_EQ(extra.size(), 1u);
    EXPECT_EQ(extra[0].GetFlags(), wxACCEL_CTRL | wxACCEL_SHIFT);
    EXPECT_EQ(extra[0].GetKeyCode(), 'Z');
    // The menus in the order of a desktop editor's.
    wxMenuBar* bar = probe->menuBar();
    std::vector<wxString> titles;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        titles.push_back(bar->GetMenuLabelText(i));
    // Comparing whole lists catches a missing, added or moved menu alike.
    EXPECT_EQ(titles, (std::vector<wxString>{U8("文件"), U8("编辑"), U8("调试"), U8("工具"), U8("帮助")}));
}

TEST_F(ShortcutsTest, SessionChannelPauseRecordExportAndManualCommands)
{
    EXPECT_FALSE(probe->Choose("调试", "下一通道")) << "no session to step through";
    StartSession();

    // Page Down and Page Up step through the board's channels, round from the last to the first.
    const int expected[] = {2, 1, 3};
    // From channel 1 the steps give 2, then 1, then past the first round to 3. The window counts
    // channels from 1 and the board from 0, hence the "- 1" below: channel 3 is index 2.
    const char* const steps[] = {"下一通道", "上一通道", "上一通道"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(steps[i]);
        ASSERT_TRUE(probe->Choose("调试", steps[i]));
        EXPECT_EQ(probe->currentChannel().load(), expected[i]);
        EXPECT_EQ(board->CurrentChannelIndex(), expected[i] - 1);
    }

    // Space on the chart pauses and continues.
    PressSpaceOnTheChart();
    EXPECT_TRUE(probe->historyChart().Paused());
    PressSpaceOnTheChart();
    EXPECT_FALSE(probe->historyChart().Paused());

    // Ctrl+R ends a recording, and asks where to start one, offering a dated name.
    const ScratchFolder folder;
    // Started directly, without a dialog, so that the menu command below finds a recording running
    // and ends it.
    ASSERT_TRUE(probe->recording().Start(wxString::FromUTF8(folder.Path("run.csv"))));
    ASSERT_TRUE(probe->Choose("文件", "开始/停止录制"));
    EXPECT_FALSE(probe->recording().Recording());
    {
        FileDialogWatch watch;
        ASSERT_TRUE(probe->Choose("文件", "开始/停止录制"));
        ASSERT_EQ(watch.seen.size(), 1u);
        EXPECT_EQ(watch.seen[0].title, U8("录制到文件"));
        // The name depends on the clock, so only its shape is checked: eight digits, a dash, four
        // digits.
        EXPECT_TRUE(wxRegEx("^recording-[0-9]{8}-[0-9]{4}\\.csv$").Matches(watch.seen[0].name))
            << watch.seen[0].name;
    }

    // F5 again ends the session; Ctrl+E then exports, offering para.h.
    ASSERT_TRUE(probe->Choose("调试", "开始/结束调试"));
    ASSERT_FALSE(probe->hidSessionActive());
    {
        FileDialogWatch watch;
        ASSERT_TRUE(probe->Choose("文件", "导出参数文件…"));
        ASSERT_EQ(watch.seen.size(), 1u);
        EXPECT_EQ(watch.seen[0].title, U8("导出参数文件"));
        EXPECT_EQ(watch.seen[0].name, "para.h");
        EXPECT_EQ(watch.seen[0].filter, U8("C 头文件 (*.h)|*.h"));
    }

    // F1: the manual.
    WriteWholeFile(folder.Path("help.pdf"), "%PDF-1.4");
    std::vector<wxString> opened;
    // This opener only notes the path, so no viewer is launched; the callback it is given is not
    // called.
    frame->UseManualOpener(folder.Path(""), [&](const wxString& path, std::function<void()>) { opened.push_back(path); });
    ASSERT_TRUE(probe->Choose("帮助", "帮助"));
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ShortcutsTest, TheGuideOpensFromItsShortcut)
{
    StartSession();
    ASSERT_TRUE(probe->Choose("工具", "调参向导…"));
    // The guide is still open once Choose has returned, so it can be looked up by name below the
    // main window.
    EXPECT_NE(wxWindow::FindWindowByName(TuningGuideDialog::kWindowName, frame), nullptr);
}

TEST_F(ShortcutsTest, QuitEndsTheSessionAndTheRecordingAsClosingTheWindowDoes)
{
    StartSession();
    const ScratchFolder folder;
    const std::string recording = folder.Path("quit.csv");
    ASSERT_TRUE(probe->recording().Start(wxString::FromUTF8(recording)));
    // At least one row must be in before quitting, or the check of the file's content would prove
    // nothing.
    ASSERT_TRUE(WaitFor([&] { return probe->recording().Rows() > 0; }));
    ASSERT_TRUE(board->InDebugMode());

    ASSERT_TRUE(probe->Choose("文件", "退出"));
    probe.reset();
    // Kept only as an address to look for in the list of top-level windows; it is not
    // dereferenced, since the window is deleted while events run in the wait below.
    MainFrame* closed = frame;
    frame = nullptr;  // the window goes by itself
    ASSERT_TRUE(WaitFor([&] { return wxTopLevelWindows.Find(closed) == nullptr; }));
    EXPECT_FALSE(board->InDebugMode());
    EXPECT_NE(ReadWholeFile(recording).find('\n'), std::string::npos) << "the recording was kept";
}

TEST(FileChooserTest, EachKindOfFileStartsInTheFolderLastUsedForIt)
{
    const ScratchFolder headers;
    const wxString sub = wxString::FromUTF8(headers.Path("sub"));
    ASSERT_TRUE(wxFileName::Mkdir(sub));
    // The folder "gone" is never created, which makes it the case of a remembered folder that no
    // longer exists.
    RememberFolderOf(FileKind::Recordings, wxString::FromUTF8(headers.Path("gone/run.csv")));
    // Only the folder part counts: board.h itself is not there.
    RememberFolderOf(FileKind::Headers, sub + "/board.h");

    FileDialogWatch watch;
    ChooseFileToSave(nullptr, {FileKind::Headers, "headers", "*.h", "para.h"});
    // No parent window is needed, as the watch cancels both dialogs; they are noted in call order,
    // headers first.
    ChooseFileToOpen(nullptr, {FileKind::Recordings, "recordings", "*.csv", wxString()});
    ASSERT_EQ(watch.seen.size(), 2u);
    EXPECT_EQ(watch.seen[0].folder, sub);
    EXPECT_EQ(watch.seen[0].name, "para.h");
    EXPECT_NE(watch.seen[1].folder, sub) << "another kind, its own folder";
    // Kept in the settings, which outlive the window; a folder since removed is not offered.
    EXPECT_EQ(RememberedFolder(FileKind::Headers), sub);
    EXPECT_EQ(RememberedFolder(FileKind::Recordings), wxString());

    // 16 December 2026, 9:05, gives 20261216-0905: year first, with the hour and minute padded to
    // two digits.
    EXPECT_EQ(DatedFileName("tuning-report", "csv", wxDateTime(16, wxDateTime::Dec, 2026, 9, 5)),
              "tuning-report-20261216-0905.csv");
}
