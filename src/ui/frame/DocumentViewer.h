#pragma once
// Opens a document in the desktop's default viewer. Whether a viewer took it may be known only
// later (the desktop's opener runs on its own): failed is then called on the GUI thread. One file
// per OS.
#include <wx/string.h>

#include <functional>

void OpenInDefaultViewer(const wxString& path, std::function<void()> failed);
