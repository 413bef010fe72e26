#pragma once
// Runs the registered tests inside a real wx application (under Xvfb); a failed wx assertion fails
// the test, and the window's settings go to a private store, never to the user's.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>

class GuiTestApp : public wxApp {
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }
    void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                         const wxChar* msg) override
    {
        ADD_FAILURE() << "wx assertion failed: " << wxString(cond) << " " << wxString(msg) << " at "
                      << wxString(file) << ":" << line << " in " << wxString(func);
    }
};

// Call after InitGoogleTest; returns the exit code of the run (1 when the toolkit cannot start).
inline int RunTestsInToolkit(char* programName)
{
    wxApp::SetInstance(new GuiTestApp);
    int wxArgc = 1;
    char* wxArgv[] = {programName, nullptr};
    if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    const wxString store = wxFileName::CreateTempFileName("touchtuner-gui-config");
    delete wxConfig::Set(new wxFileConfig("touchtuner-tests", "", store, "", wxCONFIG_USE_LOCAL_FILE));
    const int result = RUN_ALL_TESTS();
    delete wxConfig::Set(nullptr);
    wxRemoveFile(store);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
