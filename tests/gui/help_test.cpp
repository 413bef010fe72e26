// The Help item: the manual beside the program goes to the desktop's viewer, and a manual that is
// missing or that no viewer takes is said on the status bar, with its path; the desktop's opener
// itself, run as a program found on the PATH.
#include "GuiTestSupport.h"
#include "ScratchFolder.h"

#include "DocumentViewer.h"
#include "unit/cli_process.h"

#include <wx/utils.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using clitest::ReadWholeFile;
using clitest::WriteWholeFile;

const wxColour kErrorBar(255, 135, 55);

wxString U8(const std::string& text)
{
    return wxString::FromUTF8(text);
}

class HelpItemTest : public FrameTest {
protected:
    void ChooseHelp()
    {
        wxCommandEvent event(wxEVT_MENU, Probe().userManualItem()->GetId());
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }
};

TEST_F(HelpItemTest, AManualThatCannotBeShownIsSaidWithItsPath)
{
    struct Case {
        const char* name;
        bool manualThere;
        bool viewerTakesIt;
        const char* message;  // before the path; empty: the bar is left as it was
    };
    const Case cases[] = {
        {"no manual", false, true, "找不到用户手册："},
        {"no viewer", true, false, "无法打开用户手册，没有能打开 PDF 文件的程序："},
        {"shown", true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string manual = folder.Path("help.pdf");
        if (c.manualThere)
            WriteWholeFile(manual, "%PDF-1.4");
        std::vector<wxString> opened;
        frame->UseManualOpener(folder.Path(""), [&](const wxString& path, std::function<void()> failed) {
            opened.push_back(path);
            if (!c.viewerTakesIt)
                failed();
        });
        frame->ReportStatus(wxS("before"), false);

        ChooseHelp();

        MainFrameProbe probe = Probe();
        const wxString text = probe.statusBar()->GetStatusText(0);
        if (*c.message == '\0') {
            EXPECT_EQ(text, wxS("before"));
            EXPECT_NE(probe.statusBar()->GetBackgroundColour(), kErrorBar);
        } else {
            EXPECT_TRUE(text.StartsWith(U8(c.message))) << text;
            EXPECT_TRUE(text.EndsWith(wxS("help.pdf"))) << text;
            EXPECT_EQ(probe.statusBar()->GetBackgroundColour(), kErrorBar);
        }
        if (c.manualThere) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].utf8_string(), folder.Path("help.pdf")) << "the manual beside the program";
            if (!c.viewerTakesIt) {
                EXPECT_EQ(text, U8(c.message) + opened[0]);
            }
        } else {
            EXPECT_TRUE(opened.empty()) << "nothing to open";
        }
    }
}

// The desktop's opener (xdg-open) ends with a failure status when no viewer takes the file; here a
// stand-in on the PATH that notes its arguments. Without any opener the failure is told at once.
TEST(DocumentViewerTest, TheOpenersFailureIsToldAndTheNameGoesAsOneArgument)
{
    ScratchFolder folder;
    const std::string opener = folder.Path("xdg-open");
    const std::string noted = folder.Path("arguments");
    WriteWholeFile(opener, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + noted + "'\nexit 3\n");
    ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
    wxString pathBefore;
    wxGetEnv(wxS("PATH"), &pathBefore);
    const std::string document = folder.Path("user manual.pdf");

    wxSetEnv(wxS("PATH"), U8(folder.Path("")));
    bool failed = false;
    OpenInDefaultViewer(U8(document), [&] { failed = true; });
    const bool toldFailure = WaitFor([&] { return failed; });

    wxSetEnv(wxS("PATH"), U8(folder.Path("nothing-here")));
    bool failedWithoutOpener = false;
    OpenInDefaultViewer(U8(document), [&] { failedWithoutOpener = true; });
    wxSetEnv(wxS("PATH"), pathBefore);

    EXPECT_TRUE(toldFailure);
    EXPECT_EQ(ReadWholeFile(noted), "1|" + document);
    EXPECT_TRUE(failedWithoutOpener);
}

} // namespace
