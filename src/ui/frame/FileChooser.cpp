/*
 * Runs the modal save and open dialogs through one shared routine, which starts in the folder
 * stored for the kind of file asked for and, once a path is chosen, stores that path's folder. The
 * folders live in the global configuration object under one key per kind, so a choice moves the
 * start of later dialogs of the same kind only.
 */
#include "FileChooser.h"

#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

namespace {

wxString FolderKey(FileKind kind)
{
    switch (kind) {
    case FileKind::Recordings:
        return "Folders/Recordings";
    case FileKind::Headers:
        return "Folders/Headers";
    case FileKind::Reports:
        return "Folders/Reports";
    case FileKind::Pictures:
        return "Folders/Pictures";
    }
    return "Folders/Other";
}

wxString Choose(wxWindow* parent, const FileQuestion& question, long style)
{
    wxFileDialog dialog(parent, question.title, RememberedFolder(question.kind), question.offeredName,
                        question.filter, style);
    // A cancelled dialog leaves the stored folder as it was.
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    const wxString path = dialog.GetPath();
    RememberFolderOf(question.kind, path);
    return path;
}

} // namespace

void RememberFolderOf(FileKind kind, const wxString& path)
{
    wxConfigBase::Get()->Write(FolderKey(kind), wxFileName(path).GetPath());
}

wxString RememberedFolder(FileKind kind)
{
    const wxString folder = wxConfigBase::Get()->Read(FolderKey(kind), wxString());
    // A folder since removed is no start: the dialog's own choice is better.
    return wxFileName::DirExists(folder) ? folder : wxString();
}

wxString ChooseFileToSave(wxWindow* parent, const FileQuestion& question)
{
    return Choose(parent, question, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
}

wxString ChooseFileToOpen(wxWindow* parent, const FileQuestion& question)
{
    return Choose(parent, question, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
}

wxString DatedFileName(const wxString& stem, const wxString& extension, const wxDateTime& when)
{
    // The time stops at the minute, so two names made within one minute are equal; the save
    // dialog's overwrite prompt covers that case.
    return stem + when.Format("-%Y%m%d-%H%M.") + extension;
}
