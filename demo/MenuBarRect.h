#pragma once
// The frame's menu bar on the screen. The toolkit gives no rectangle for it on Windows, where the
// bar is part of the frame rather than a window of its own: one file per OS.
#include <wx/gdicmn.h>

class wxFrame;

// An empty rectangle when the frame has no menu bar or the system does not tell where it is.
wxRect MenuBarScreenRect(const wxFrame& frame);
