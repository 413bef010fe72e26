// The window through hidapi's hidraw backend and libudev to a simulated bridge, inside a real wx
// application under Xvfb. Needs root (a private mount namespace over part of /sys) and a display;
// skipped, with the reason, where either is missing.
#include "HidrawTestSetup.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

namespace {

class HidrawWindowTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
    void OnAssertFailure(const wxChar* file, int line, const wxChar*, const wxChar* cond, const wxChar* msg) override
    {
        ADD_FAILURE() << "wx assertion failed: " << wxString(cond) << " " << wxString(msg) << " at "
                      << wxString(file) << ":" << line;
    }
};

int Skip(const HidrawTestSetup& setup, const std::string& reason)
{
    std::fprintf(stderr, "SKIPPED: the window test through the real hidraw path cannot run: %s\n", reason.c_str());
    TearDownHidrawTests(setup);
    return kSkippedExitCode;
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Before the toolkit starts its threads: the mount namespace is the whole process's.
    const HidrawTestSetup setup = SetUpHidrawTests(TOUCHTUNER_HIDRAW_SHIM);
    if (!setup.skipReason.empty())
        return Skip(setup, setup.skipReason);
    if (std::getenv("DISPLAY") == nullptr)
        return Skip(setup, "no display (run under xvfb-run)");
    wxApp::SetInstance(new HidrawWindowTestApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start the toolkit on display %s\n", std::getenv("DISPLAY"));
        TearDownHidrawTests(setup);
        return 1;
    }
    // The window's geometry goes to a private store, never to the user's.
    const wxString store = wxFileName::CreateTempFileName("touchtuner-hidraw-config");
    delete wxConfig::Set(new wxFileConfig("touchtuner-tests", "", store, "", wxCONFIG_USE_LOCAL_FILE));
    const int result = RUN_ALL_TESTS();
    delete wxConfig::Set(nullptr);
    wxRemoveFile(store);
    wxTheApp->OnExit();
    wxEntryCleanup();
    TearDownHidrawTests(setup);
    return result;
}
