#pragma once
// The window's file dialogs: each kind of file starts in the folder last used for that kind, kept
// in the settings across starts, and is offered a name where the operator has none yet.
#include <wx/datetime.h>
#include <wx/string.h>

class wxWindow;

enum class FileKind { Recordings, Headers, Reports, Pictures };

struct FileQuestion {
    FileKind kind;
    wxString title;
    wxString filter;
    wxString offeredName;  // for a save; empty for an open
};

// The path the operator chose, or empty when the dialog was cancelled. A save asks before
// replacing a file.
wxString ChooseFileToSave(wxWindow* parent, const FileQuestion& question);
wxString ChooseFileToOpen(wxWindow* parent, const FileQuestion& question);

// The folder last used for this kind; empty when none was, or when it is gone.
wxString RememberedFolder(FileKind kind);
// The folder of this chosen file is the next start for its kind.
void RememberFolderOf(FileKind kind, const wxString& path);

// "recording-20261216-1923.csv": a name that tells when it was made.
wxString DatedFileName(const wxString& stem, const wxString& extension, const wxDateTime& when = wxDateTime::Now());
