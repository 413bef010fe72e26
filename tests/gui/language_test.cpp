// The English interface: the remembered choice is put in force the way the application's start-up
// does it, the window comes up in English and a session speaks English, while the exported header
// keeps its Chinese comments. The language menu remembers a choice for the next start. In either
// language no caption is cut off at 1366x768.
#include "BoardTestSupport.h"

#include "InterfaceTranslations.h"
#include "params/ParameterHeader.h"
#include "ui/drift/DriftDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/memconf.h>
#include <wx/strconv.h>
#include <wx/translation.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// An empty configuration store for one test, the test program's own store put back afterwards.
class ScopedConfig {
public:
    // Set() returns the store that was current before, null if there was none, and from then on it
    // belongs to this object.
    ScopedConfig() : m_saved(wxConfigBase::Set(new wxMemoryConfig)) {}
    // Putting the saved store back returns the one it replaces, so the delete frees the memory
    // store and leaves the saved one alone.
    ~ScopedConfig() { delete wxConfigBase::Set(m_saved); }

private:
    wxConfigBase* m_saved;
};

// What the caption check saw: how many captions it measured, and those that do not fit.
struct CaptionCheck {
    // Kept apart from the clipped list, so that "nothing clipped" can be told from "nothing looked
    // at".
    int measured = 0;
    std::vector<std::string> clipped;
};

// Measures the caption of a button, check box or label shown on screen in the control's own font,
// and notes it when it is wider or taller than the control.
void CheckCaption(wxWindow& control, CaptionCheck& check)
{
    const bool captioned = dynamic_cast<wxButton*>(&control) || dynamic_cast<wxStaticText*>(&control) ||
                           dynamic_cast<wxCheckBox*>(&control) || dynamic_cast<wxRadioButton*>(&control);
    // The & that marks a shortcut letter is not drawn as a character and would make the text
    // measure too wide.
    const wxString caption = wxControl::RemoveMnemonics(control.GetLabel());
    // IsShownOnScreen() also needs the parents to be shown, so captions on a hidden page or in a
    // hidden window are neither measured nor counted.
    if (!captioned || !control.IsShownOnScreen() || caption.empty())
        return;
    ++check.measured;
    wxClientDC dc(&control);
    dc.SetFont(control.GetFont());
    wxCoord width = 0;
    wxCoord height = 0;
    // For a caption of several lines this gives the width of the widest line and the height of all
    // lines together.
    dc.GetMultiLineTextExtent(caption, &width, &height);
    // A button's frame takes some of its width, a box's mark some of its own.
    const int frame = dynamic_cast<wxStaticText*>(&control) ? 0 : 2 * control.GetCharHeight() / 3;
    const wxSize size = control.GetSize();
    // With a character height of 18 the allowance is 2 * 18 / 3 = 12 pixels, so a 70 pixel caption
    // needs a button at least 82 wide. Labels get no allowance, and the height has none for any
    // control.
    if (width + frame <= size.x && height <= size.y)
        return;
    // The width reported is that of the text alone. A button can therefore be listed as 75x16 in
    // 80x30: the text is narrower than the control, but not once the frame is added.
    check.clipped.push_back(caption.utf8_string() + " (" + std::to_string(width) + "x" + std::to_string(height) +
                            " in " + std::to_string(size.x) + "x" + std::to_string(size.y) + ")");
}

// Goes down the whole tree of children, deepest first. The window passed in is not measured
// itself, only what lies below it.
void CheckCaptionsWithin(wxWindow& window, CaptionCheck& check)
{
    for (wxWindow* child : window.GetChildren()) {
        CheckCaptionsWithin(*child, check);
        CheckCaption(*child, check);
    }
}

// The window shown at 1366x768: its captions as it starts, and those that the pause, a recording
// and a replay put on their buttons later.
CaptionCheck CheckCaptionsAt1366x768(wxFrame& frame, MainFrameProbe& probe)
{
    // The size is set before the window is shown, and wxYield() lets the pending size events run,
    // so that the controls have their final sizes when they are measured.
    frame.SetSize(1366, 768);
    frame.Show();
    frame.Layout();
    wxYield();
    CaptionCheck check;
    CheckCaptionsWithin(frame, check);
    probe.Click(probe.pauseButton());
    // Only the captions matter here, so they are set without a recording or a replay running. The
    // Chinese text is the lookup key: with no catalog loaded it comes back unchanged, so the same
    // line serves both languages.
    probe.recordButton()->SetLabel(wxGetTranslation(wxString::FromUTF8("停止录制")));
    probe.playButton()->SetLabel(wxGetTranslation(wxString::FromUTF8("停止播放")));
    wxYield();
    // These three are measured a second time, under their new captions, and add to the same count.
    for (wxWindow* button : {static_cast<wxWindow*>(probe.pauseButton()), static_cast<wxWindow*>(probe.recordButton()),
                             static_cast<wxWindow*>(probe.playButton())})
        CheckCaption(*button, check);
    return check;
}

// Every channel row's button and threshold label at least must have been measured: a window that
// is not on screen would let every caption pass unseen.
void ExpectEveryCaptionFits(const CaptionCheck& check)
{
    EXPECT_GE(check.measured, 2 * kChannelRows) << "the captions were not measured";
    // Each clipped caption is a failure of its own, so one run lists them all instead of stopping
    // at the first.
    for (const std::string& caption : check.clipped)
        ADD_FAILURE() << "clipped: " << caption;
}

// One line of a caption table; the first field only names the control in the failure message.
struct Caption {
    std::string what;
    wxString actual;
    wxString expected;
};

// A window built after the user chose English in an earlier run.
class EnglishWindowTest : public HidBoardTest {
protected:
    void SetUp() override
    {
        // The order matters: the choice is stored, then read back and installed, and only then
        // does the base class set up the window. If the catalog cannot be installed, the assertion
        // returns early and the test body does not run.
        RememberLanguage(InterfaceLanguage::English);
        ASSERT_TRUE(InstallInterfaceLanguage(RememberedLanguage())) << "no English catalog in the build tree";
        HidBoardTest::SetUp();
    }
    void TearDown() override
    {
        // The translations in force belong to the whole process. They are switched back after the
        // base class has cleaned up, so that later tests find the Chinese interface again.
        HidBoardTest::TearDown();
        InstallInterfaceLanguage(InterfaceLanguage::Chinese);
    }

    // Exists before SetUp() runs and until after TearDown(), so the remembered choice never
    // reaches the test program's own store.
    ScopedConfig config;
};

TEST_F(EnglishWindowTest, StartsWithEnglishCaptions)
{
    std::vector<Caption> captions = {
        {"title", frame->GetTitle(), "Touch Tuner"},
        {"start button", probe->startButton()->GetLabel(), ">>  Start debug"},
        {"row 1 tooltip", probe->rowLabel(0)->GetToolTipText(),
         "Note: if the cover is too thick or the finger covers too little of the key, so that a touch does not "
         "trigger, lower this value; if keys trigger by mistake, raise it a little. Range 30~250."},
        {"apply button", probe->applyButton()->GetLabel(), "Apply parameters"},
        {"export button", probe->exportButton()->GetLabel(), "Export parameter file"},
        {"auto button", probe->autoButton()->GetLabel(), "Auto threshold"},
        {"debug channel button", probe->debugChanButton()->GetLabel(), "Channel"},
        {"menu title", probe->menuBar()->GetMenuLabel(HelpMenuIndex(*probe->menuBar())), "Help"},
        {"manual item", probe->userManualItem()->GetItemLabelText(), "Help"},
        {"about item", probe->aboutItem()->GetItemLabel(), "About"},
        {"marker button", probe->markers().Button()->GetLabel(), "Mark"},
    };
    // The probe counts rows from 0 and the captions from 1: k = 0 must read "Channel 1".
    for (int k = 0; k < kChannelRows; ++k) {
        const std::string row = "row " + std::to_string(k + 1) + " ";
        captions.push_back({row + "caption", probe->rowButton(k)->GetLabel(), wxString::Format("Channel %d", k + 1)});
        captions.push_back({row + "label", probe->rowLabel(k)->GetLabel(), "Threshold"});
    }
    for (const Caption& caption : captions)
        EXPECT_EQ(caption.actual, caption.expected) << caption.what;
}

TEST_F(EnglishWindowTest, SessionMessagesAreEnglish)
{
    SetBoardTable({{0, 60}, {1, 70}});
    PressStart();
    EXPECT_EQ(StatusText(), ">>> Connected, touch debugging started.");
    EXPECT_EQ(probe->startButton()->GetLabel(), "==  Stop debug");
    // The same button ends the session it started, so this second press is the stop.
    PressStart();
    EXPECT_EQ(StatusText(), ">>> Touch debugging ended.");
    EXPECT_EQ(probe->startButton()->GetLabel(), ">>  Start debug");
    // The session's own markers are worded in the window's language.
    const std::vector<Marker>& markers = probe->historyChart().SessionMarkers().All();
    // One start and one stop must leave exactly two markers; the assertion also guards front() and
    // back() against an empty list.
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers.front().text, "Session started");
    EXPECT_EQ(markers.back().text, "Session ended");

    // The controller's failure texts are English in either language.
    board->Faults().Set(SimFault::NonzeroStatus, true);
    // This start fails, so no session is left running and the next press is a start again, not a
    // stop.
    PressStart();
    EXPECT_EQ(StatusText(), " Error Code: 05.\n Enter the debug failed.");

    frame->ShowPorts({});
    SelectUart();
    PressStart();
    EXPECT_EQ(StatusText(), ">> Cannot open the serial port!");
}

TEST_F(EnglishWindowTest, ApplyMessagesAreEnglishAlsoWhenTheCoreWordsThem)
{
    // The table is filled directly. Channel 1 with 60 is in range, while index 1, which the
    // message calls channel 2, holds 256 and is above the limit of 250.
    probe->channelCount() = 2;
    probe->threshold()[0] = 60;
    probe->threshold()[1] = 256;
    probe->Click(probe->applyButton());
    EXPECT_EQ(StatusText(), "Channel 2 : wrong threshold, check the range: 30~250!");

    // With 70 in its place the same table is accepted, so the refusal before has left nothing
    // blocked.
    probe->threshold()[1] = 70;
    probe->Click(probe->applyButton());
    EXPECT_EQ(StatusText(), ">>> Parameters written!");
}

TEST_F(EnglishWindowTest, MenusAndTheUnappliedStarAreEnglish)
{
    wxMenuBar* bar = probe->menuBar();
    std::vector<wxString> titles;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        titles.push_back(bar->GetMenuLabelText(i));
    EXPECT_EQ(titles, (std::vector<wxString>{"File", "Edit", "Session", "Tools", "Help"}));
    EXPECT_NE(probe->MenuItem("Edit", "Undo"), nullptr);
    EXPECT_NE(probe->MenuItem("Edit", "Revert to the board's parameters"), nullptr);
    EXPECT_NE(probe->MenuItem("File", "Quit"), nullptr);

    SetBoardTable({{0, 60}, {1, 70}});
    PressStart();
    // The board's settings have come (on a serial board they may follow the count).
    ASSERT_TRUE(WaitFor([&] { return probe->channelCount() == 2 && probe->threshold()[1] == 70; }));
    // Row index 1 is channel 2. Its 75 differs from the board's 70, which puts the star in the
    // title; Undo returns to 70 and the star goes. Without the wait above, settings arriving late
    // could overwrite the edit.
    probe->rowBox(1)->SetValue("75");
    EXPECT_EQ(frame->GetTitle(), "*Touch Tuner");
    EXPECT_EQ(probe->unappliedMark(1)->GetToolTipText(), "Changed, not yet written to the board");
    ASSERT_TRUE(probe->Choose("Edit", "Undo"));
    EXPECT_EQ(frame->GetTitle(), "Touch Tuner");
}

TEST_F(EnglishWindowTest, ParameterHeaderAndWriteAndVerifyAreEnglish)
{
    const wxString path = wxFileName::CreateTempFileName("touchtuner-english-header");
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the window opens it.
        std::ofstream(path.ToStdString(), std::ios::binary) << "0,50\n";
    }
    PressStart();
    EXPECT_FALSE(frame->OpenParameterHeader(path));
    wxRemoveFile(path);
    // The file begins with "0,50", so the parser stops at its first character. FromUTF8 is needed
    // for the curly quotes.
    EXPECT_EQ(StatusText(), wxString::FromUTF8("Header line 1: expected “#”, found “0” (") + path + ")");
    EXPECT_EQ(probe->applyButton()->GetToolTipText(),
              wxString::FromUTF8(
                  "Cannot apply during a session: stop it first, or use Tools → Write and verify (Ctrl+Shift+W)"));

    // Unlike the apply button, this works while the session runs. The result arrives later, hence
    // the waits.
    frame->WriteAndVerifyTable();
    ASSERT_TRUE(WaitFor([&] { return StatusText() == "Parameters written and verified"; })) << StatusText();
    // The fault is set only after one good write, so the second message can come only from the
    // value read back. Just the start of the message is compared, as the value follows it.
    board->Faults().Set(SimFault::StoresOther, true);
    frame->WriteAndVerifyTable();
    ASSERT_TRUE(WaitFor([&] { return StatusText().StartsWith("Verification failed: channel 4 reads back as"); }))
        << StatusText();
}

TEST_F(EnglishWindowTest, ExportedHeaderKeepsItsChineseComments)
{
    const wxString path = wxFileName::CreateTempFileName("touchtuner-english-export");
    probe->WriteParameterHeader(path);
    std::ifstream in(path.ToStdString(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    wxRemoveFile(path);

    // The file must match the built header byte for byte. That alone would not show its language,
    // so the next check looks for a known Chinese comment, converted to GBK because a UTF-8 search
    // would not match the file's bytes.
    EXPECT_EQ(written, BuildParameterHeader(probe->channelCount(), probe->channelMap(), probe->threshold()));
    const wxCharBuffer comment = wxCSConv("GBK").cWC2MB(U8("参数修改建议").wc_str());
    EXPECT_NE(written.find(comment.data()), std::string::npos) << "the GBK comment is missing";
}

TEST_F(EnglishWindowTest, DriftDialogIsEnglish)
{
    const wxString path = wxFileName::CreateTempFileName("touchtuner-english-drift");
    // Two samples of channel 2, one minute apart, are the whole recording.
    std::ofstream(path.ToStdString(), std::ios::binary)
        << "time_ms,channel,sample,touch_mask\n0,2,100,0\n60000,2,104,2\n";
    ASSERT_TRUE(frame->OpenRecording(path));
    wxRemoveFile(path);
    // The item is looked up by its English title and label, so finding it already shows that the
    // menu is translated.
    const int id = probe->menuBar()->FindMenuItem("Tools", wxString::FromUTF8("Drift…"));
    ASSERT_NE(id, wxNOT_FOUND);
    wxCommandEvent chosen(wxEVT_MENU, id);
    frame->ProcessWindowEvent(chosen);
    DriftDialog* dialog = nullptr;
    // The handler returns with the dialog still open as a child of the frame, which is why it can
    // be found here.
    for (wxWindow* child : frame->GetChildren()) {
        if (auto* found = dynamic_cast<DriftDialog*>(child))
            dialog = found;
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTitle(), "Drift");
    wxListCtrl* table = nullptr;
    std::vector<wxString> texts;
    for (wxWindow* child : dialog->GetChildren()) {
        if (auto* list = dynamic_cast<wxListCtrl*>(child))
            table = list;
        else
            texts.push_back(child->GetLabel());
    }
    ASSERT_NE(table, nullptr);
    wxListItem heading;
    // GetColumn() fills in only the fields the mask asks for; without it the heading text would
    // stay empty.
    heading.SetMask(wxLIST_MASK_TEXT);
    // Columns count from 0, so this is the seventh.
    ASSERT_TRUE(table->GetColumn(6, heading));
    EXPECT_EQ(heading.GetText(), "Longest touch (ms)");
    for (const char* text : {"The open recording", "Save per-minute table…", "Close"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), wxString::FromUTF8(text)), texts.end()) << text;
}

TEST(InterfaceLanguageAtStartUp, WithoutAChoiceTheWindowIsChineseAndNoCatalogIsLoaded)
{
    ScopedConfig config;
    // The store is empty, so the remembered language is the default. Installing it succeeds
    // without loading anything, because the texts in the code are Chinese already.
    EXPECT_TRUE(InstallInterfaceLanguage(RememberedLanguage()));
    EXPECT_EQ(wxTranslations::Get(), nullptr);
    auto* frame = new MainFrame(nullptr);
    EXPECT_EQ(frame->GetTitle(), U8("触控调试软件"));
    // Destroy() only queues a top-level window for deletion, so the pending events are run before
    // the test ends.
    frame->Destroy();
    Drain();
}

// The language items of the help menu, found by their labels.
struct LanguageItems {
    // Either stays null when its item is not found, so callers must check before use.
    wxMenuItem* chinese = nullptr;
    wxMenuItem* english = nullptr;
};

LanguageItems FindLanguageItems(wxMenuBar& menuBar)
{
    LanguageItems items;
    // The help menu is found by position and its title read from the bar, so the lookup does not
    // depend on how that title is translated.
    const int submenuId = menuBar.FindMenuItem(menuBar.GetMenuLabelText(HelpMenuIndex(menuBar)), U8("Language / 语言"));
    wxMenuItem* submenu = submenuId == wxNOT_FOUND ? nullptr : menuBar.FindItem(submenuId);
    if (submenu == nullptr || submenu->GetSubMenu() == nullptr)
        return items;
    for (wxMenuItem* item : submenu->GetSubMenu()->GetMenuItems()) {
        if (item->GetItemLabelText() == U8("中文"))
            items.chinese = item;
        else if (item->GetItemLabelText() == "English")
            items.english = item;
    }
    return items;
}

class LanguageMenuTest : public FrameTest {
protected:
    void Choose(wxMenuItem* item)
    {
        item->Check(); // as the toolkit does for a radio item before it sends the event
        wxCommandEvent event(wxEVT_MENU, item->GetId());
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }
    wxString StatusText() { return Probe().statusBar()->GetStatusText(0); }

    ScopedConfig config;
};

TEST_F(LanguageMenuTest, AChoiceIsRememberedForTheNextStartAndTheWindowStaysAsItIs)
{
    const LanguageItems items = FindLanguageItems(*Probe().menuBar());
    ASSERT_NE(items.chinese, nullptr);
    ASSERT_NE(items.english, nullptr);
    EXPECT_TRUE(items.chinese->IsChecked()) << "Chinese is the default";

    Choose(items.english);
    // The store changes at once, but the message and the title stay Chinese: the choice takes
    // effect only at the next start.
    EXPECT_EQ(RememberedLanguage(), InterfaceLanguage::English);
    EXPECT_EQ(StatusText(), U8("语言设置已保存，重新启动程序后生效。"));
    EXPECT_EQ(frame->GetTitle(), U8("触控调试软件"));

    Choose(items.chinese);
    EXPECT_EQ(RememberedLanguage(), InterfaceLanguage::Chinese);
}

TEST_F(LanguageMenuTest, TheNextWindowChecksTheRememberedChoice)
{
    // The choice is stored but not installed, so the new window is still Chinese. Its check mark
    // must therefore come from the store, not from the language in force.
    RememberLanguage(InterfaceLanguage::English);
    auto* next = new MainFrame(nullptr);
    const LanguageItems items = FindLanguageItems(*next->GetMenuBar());
    ASSERT_NE(items.english, nullptr);
    EXPECT_TRUE(items.english->IsChecked());
    next->Destroy();
    Drain();
}

} // namespace

TEST_F(EnglishWindowTest, EveryCaptionFitsItsControlAt1366x768)
{
    ExpectEveryCaptionFits(CheckCaptionsAt1366x768(*frame, *probe));
}

using ChineseWindowTest = HidBoardTest;

// No catalog is installed here, so the Chinese captions are measured; this relies on the English
// fixture having switched the language back.
TEST_F(ChineseWindowTest, EveryCaptionFitsItsControlAt1366x768)
{
    ExpectEveryCaptionFits(CheckCaptionsAt1366x768(*frame, *probe));
}
