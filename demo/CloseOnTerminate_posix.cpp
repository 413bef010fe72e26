#include "CloseOnTerminate.h"

#include <wx/app.h>
#include <wx/window.h>

#include <csignal>

namespace {

// Called from the event loop, not from the signal itself, so the window may be closed here.
void CloseOnTerminate(int)
{
    if (wxWindow* top = wxTheApp->GetTopWindow())
        top->Close(true);
}

} // namespace

void CloseWindowOnTerminateRequest(wxApp& app)
{
    app.SetSignalHandler(SIGTERM, CloseOnTerminate);
}
