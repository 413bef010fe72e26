#pragma once
// How the window words a recording that cannot be opened: the file, the line, and what is wrong.
#include "record/RecordingReader.h"

#include <wx/string.h>

wxString RecordingErrorText(const wxString& path, const RecordingLoad& load);
