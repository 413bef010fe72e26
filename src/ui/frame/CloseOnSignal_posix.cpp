#include "CloseOnSignal.h"

#include <wx/app.h>
#include <wx/window.h>

#include <csignal>

namespace {

// The toolkit's own handler only notes the signal and wakes the event loop through a pipe; this
// is called from the loop afterwards, where the window may be closed.
void CloseTopWindow(int)
{
    if (wxWindow* top = wxTheApp->GetTopWindow())
        top->Close(true);
}

} // namespace

void CloseWindowOnEndRequest(wxApp& app)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        app.SetSignalHandler(signal, CloseTopWindow);
}
