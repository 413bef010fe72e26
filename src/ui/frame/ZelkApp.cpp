#include "ZelkApp.h"

#include "InterfaceTranslations.h"
#include "MainFrame.h"

#include <wx/image.h>

bool ZelkApp::OnInit()
{
    wxInitAllImageHandlers();
    // A missing English catalog leaves the window in Chinese, as it is without one.
    InstallInterfaceLanguage(RememberedLanguage());
    MainFrame* frame = MainFrame::Instance();
    frame->Show();
    SetTopWindow(frame);
    // A file manager opens a recording with the program.
    if (argc > 1)
        frame->OpenRecording(argv[1]);
    return true;
}
