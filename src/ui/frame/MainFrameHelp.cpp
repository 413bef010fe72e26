/*
 * Opens the user manual through a replaceable opener and shows the about box; a manual that is
 * missing or cannot be opened ends as an error in the status line.
 */
#include "MainFrame.h"

#include "DocumentViewer.h"
#include "UiText.h"
#include "shell/InstallLayout.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/weakref.h>

namespace {

wxString ShownPath(const std::filesystem::path& path)
{
    return wxString(path.c_str(), *wxConvFileName);
}

} // namespace

// An empty programFolder makes the next OnUserManual fall back to the executable's own folder.
void MainFrame::UseManualOpener(std::filesystem::path programFolder, DocumentOpener open)
{
    m_programFolder = std::move(programFolder);
    m_openDocument = std::move(open);
}

void MainFrame::OnUserManual(wxCommandEvent&)
{
    // The folder found is stored, so later calls skip the lookup.
    if (m_programFolder.empty())
        m_programFolder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath().fn_str().data();
    const std::filesystem::path manual = FindManual(m_programFolder);
    if (manual.empty()) {
        // `manual` is empty here, so the message names the path from InstalledManual instead.
        ReportStatus(wxString::Format(Tr("找不到用户手册：%s"), ShownPath(InstalledManual(m_programFolder))), true);
        return;
    }
    // The viewer may fail after the window has closed.
    const wxWeakRef<MainFrame> self(this);
    // Built before the opener runs, because a late failure can arrive when `manual` no longer
    // exists.
    const wxString text = wxString::Format(Tr("无法打开用户手册，没有能打开 PDF 文件的程序：%s"), ShownPath(manual));
    m_openDocument(ShownPath(manual), [self, text] {
        if (self)
            self->ReportStatus(text, true);
    });
}

void MainFrame::OnAbout(wxCommandEvent&)
{
    // The about box that carries only a name: a plain centred information box.
    const wxString name = "Version-2.0.2\n\nCopyright (C) 2026 the touchtuner developers";
    wxMessageBox(name + "\n\n", wxString::Format(_("About %s"), name), wxOK | wxCENTRE | wxICON_INFORMATION);
}
