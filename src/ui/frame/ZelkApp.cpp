#include "ZelkApp.h"

#include "MainFrame.h"

#include <wx/image.h>

bool ZelkApp::OnInit()
{
    wxInitAllImageHandlers();
    MainFrame* frame = MainFrame::Instance();
    frame->Show();
    SetTopWindow(frame);
    return true;
}
