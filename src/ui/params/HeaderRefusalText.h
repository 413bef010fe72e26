#pragma once
// How the window words a parameter header it refuses: the file, the line, and what the layout has there.
#include "params/ParameterHeaderReader.h"

#include <wx/string.h>

// The read's fault is not None; name is the file as the operator chose it.
wxString HeaderRefusalText(const wxString& name, const HeaderRead& read);
