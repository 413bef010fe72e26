#pragma once
// The window's words for the controller's failures: one table, through the translation lookup.
#include "debug/TouchController.h"

#include <wx/string.h>

wxString FailureText(const CommandFailure& failure);
