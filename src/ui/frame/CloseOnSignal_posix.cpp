#include "CloseOnSignal.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/window.h>

#include <csignal>

namespace {

// The toolkit's own handler only notes the signal and wakes the event loop through a pipe; this
// is called from the loop afterwards, where the window may be closed.
void CloseTopWindow(int)
{
    // A dialog waiting for the operator (a file to save to) runs a loop of its own inside the
    // window's code: it is answered with Cancel, and the window is closed once that code has
    // returned, never from under it.
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog != nullptr && dialog->IsModal()) {
            dialog->EndModal(wxID_CANCEL);
            wxTheApp->CallAfter([] { CloseTopWindow(0); });
            return;
        }
    }
    if (wxWindow* top = wxTheApp->GetTopWindow())
        top->Close(true);
}

} // namespace

void CloseWindowOnEndRequest(wxApp& app)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        app.SetSignalHandler(signal, CloseTopWindow);
}
