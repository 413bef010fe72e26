// The English interface: the remembered choice is put in force the way the application's start-up
// does it, the window comes up in English and a session speaks English, while the exported header
// keeps its Chinese comments. The language menu remembers a choice for the next start.
#include "BoardTestSupport.h"

#include "InterfaceTranslations.h"
#include "params/ParameterHeader.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/memconf.h>
#include <wx/strconv.h>
#include <wx/translation.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// An empty configuration store for one test, the test program's own store put back afterwards.
class ScopedConfig {
public:
    ScopedConfig() : m_saved(wxConfigBase::Set(new wxMemoryConfig)) {}
    ~ScopedConfig() { delete wxConfigBase::Set(m_saved); }

private:
    wxConfigBase* m_saved;
};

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
        RememberLanguage(InterfaceLanguage::English);
        ASSERT_TRUE(InstallInterfaceLanguage(RememberedLanguage())) << "no English catalog in the build tree";
        HidBoardTest::SetUp();
    }
    void TearDown() override
    {
        HidBoardTest::TearDown();
        InstallInterfaceLanguage(InterfaceLanguage::Chinese);
    }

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
        {"menu title", probe->menuBar()->GetMenuLabel(probe->helpMenu()), "Help"},
        {"manual item", probe->userManualItem()->GetItemLabel(), "Help"},
        {"about item", probe->aboutItem()->GetItemLabel(), "About"},
    };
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
    PressStart();
    EXPECT_EQ(StatusText(), ">>> Touch debugging ended.");
    EXPECT_EQ(probe->startButton()->GetLabel(), ">>  Start debug");

    // The controller's failure texts are English in either language.
    board->Faults().Set(SimFault::NonzeroStatus, true);
    PressStart();
    EXPECT_EQ(StatusText(), " Error Code: 05.\n Enter the debug failed.");

    frame->ShowPorts({});
    SelectUart();
    PressStart();
    EXPECT_EQ(StatusText(), ">> Cannot open the serial port!");
}

TEST_F(EnglishWindowTest, ApplyMessagesAreEnglishAlsoWhenTheCoreWordsThem)
{
    probe->channelCount() = 2;
    probe->threshold()[0] = 60;
    probe->threshold()[1] = 256;
    probe->Click(probe->applyButton());
    EXPECT_EQ(StatusText(), "Channel 2 : wrong trigger threshold, check the range: 30~250!");

    probe->threshold()[1] = 70;
    probe->Click(probe->applyButton());
    EXPECT_EQ(StatusText(), ">>> Parameters written!");
}

TEST_F(EnglishWindowTest, ExportedHeaderKeepsItsChineseComments)
{
    const wxString path = wxFileName::CreateTempFileName("touchtuner-english-export");
    probe->WriteParameterHeader(path);
    std::ifstream in(path.ToStdString(), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    wxRemoveFile(path);

    EXPECT_EQ(written, BuildParameterHeader(probe->channelCount(), probe->channelMap(), probe->threshold()));
    const wxCharBuffer comment = wxCSConv("GBK").cWC2MB(U8("参数修改建议").wc_str());
    EXPECT_NE(written.find(comment.data()), std::string::npos) << "the GBK comment is missing";
}

TEST(InterfaceLanguageAtStartUp, WithoutAChoiceTheWindowIsChineseAndNoCatalogIsLoaded)
{
    ScopedConfig config;
    EXPECT_TRUE(InstallInterfaceLanguage(RememberedLanguage()));
    EXPECT_EQ(wxTranslations::Get(), nullptr);
    auto* frame = new MainFrame(nullptr);
    EXPECT_EQ(frame->GetTitle(), U8("触控调试软件"));
    frame->Destroy();
    Drain();
}

// The language items of the help menu, found by their labels.
struct LanguageItems {
    wxMenuItem* chinese = nullptr;
    wxMenuItem* english = nullptr;
};

LanguageItems FindLanguageItems(wxMenuBar& menuBar)
{
    LanguageItems items;
    int submenuId = wxNOT_FOUND;
    for (size_t i = 0; i < menuBar.GetMenuCount() && submenuId == wxNOT_FOUND; ++i)
        submenuId = menuBar.FindMenuItem(menuBar.GetMenuLabelText(i), U8("Language / 语言"));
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
    EXPECT_EQ(RememberedLanguage(), InterfaceLanguage::English);
    EXPECT_EQ(StatusText(), U8("语言设置已保存，重新启动程序后生效。"));
    EXPECT_EQ(frame->GetTitle(), U8("触控调试软件"));

    Choose(items.chinese);
    EXPECT_EQ(RememberedLanguage(), InterfaceLanguage::Chinese);
}

TEST_F(LanguageMenuTest, TheNextWindowChecksTheRememberedChoice)
{
    RememberLanguage(InterfaceLanguage::English);
    auto* next = new MainFrame(nullptr);
    const LanguageItems items = FindLanguageItems(*next->GetMenuBar());
    ASSERT_NE(items.english, nullptr);
    EXPECT_TRUE(items.english->IsChecked());
    next->Destroy();
    Drain();
}

} // namespace
