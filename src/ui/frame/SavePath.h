#pragma once
// The path a save goes to once the file dialog has given a name: a name without an extension gets
// the expected one, and since the dialog only asked about the name as typed, replacing a file of
// the completed name is asked about here.
#include <wx/string.h>

class wxWindow;

// False when the operator declines to replace the file.
bool CompleteSavePath(wxWindow* parent, const wxString& chosen, const wxString& extension, wxString& path);
bool AskToReplaceFile(wxWindow* parent, const wxString& path);
