#include "MainFrame.h"

#include "shell/InstallLayout.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

void MainFrame::OnUserManual(wxCommandEvent&)
{
    const wxFileName program(wxStandardPaths::Get().GetExecutablePath());
    const std::filesystem::path manual = FindManual(program.GetPath().utf8_string());
    if (manual.empty())
        return;
    // The path goes to the desktop's default viewer as one argument, never through a shell.
    wxLaunchDefaultApplication(wxString::FromUTF8(manual.string()));
}

void MainFrame::OnAbout(wxCommandEvent&)
{
    // The about box that carries only a name: a plain centred information box.
    const wxString name = "Version-2.0.2\n\nCopyright (C) 2026 the touchtuner developers";
    wxMessageBox(name + "\n\n", wxString::Format(_("About %s"), name), wxOK | wxCENTRE | wxICON_INFORMATION);
}
