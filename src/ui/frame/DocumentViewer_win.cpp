#include "DocumentViewer.h"

#include <wx/utils.h>

// The shell says at once whether a program is registered for the file's type.
void OpenInDefaultViewer(const wxString& path, std::function<void()> failed)
{
    if (!wxLaunchDefaultApplication(path))
        failed();
}
