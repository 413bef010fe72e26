// The GUI tests run inside a real wx application (under Xvfb); a failed wx assertion fails the test.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include <stdexcept>

namespace {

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

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new GuiTestApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit()) {
        fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    // The window's geometry goes to a private store, never to the user's.
    const wxString store = wxFileName::CreateTempFileName("touchtuner-gui-config");
    delete wxConfig::Set(new wxFileConfig("touchtuner-tests", "", store, "", wxCONFIG_USE_LOCAL_FILE));
    const int result = RUN_ALL_TESTS();
    delete wxConfig::Set(nullptr);
    wxRemoveFile(store);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
