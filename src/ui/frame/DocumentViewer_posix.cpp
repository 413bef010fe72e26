#include "DocumentViewer.h"

#include <wx/filefn.h>
#include <wx/process.h>
#include <wx/utils.h>

namespace {

// xdg-open finds the desktop's viewer for the file's type; it ends with a failure status when
// there is none, or none that would open the file.
class ViewerLaunch : public wxProcess {
public:
    explicit ViewerLaunch(std::function<void()> failed) : m_failed(std::move(failed)) {}
    void OnTerminate(int, int status) override
    {
        if (status != 0)
            m_failed();
        delete this;
    }

private:
    std::function<void()> m_failed;
};

} // namespace

void OpenInDefaultViewer(const wxString& path, std::function<void()> failed)
{
    wxString opener;
    if (!wxFindFileInPath(&opener, wxGetenv("PATH"), wxS("xdg-open"))) {
        failed();
        return;
    }
    // The path goes to the opener as one argument, never through a shell.
    const wxCharBuffer openerBytes = opener.fn_str();
    const wxCharBuffer pathBytes = path.fn_str();
    const char* const argv[] = {openerBytes.data(), pathBytes.data(), nullptr};
    auto* launch = new ViewerLaunch(failed);
    // A launch that never started is not told its end: it is ours to drop.
    if (wxExecute(argv, wxEXEC_ASYNC, launch) == 0) {
        delete launch;
        failed();
    }
}
