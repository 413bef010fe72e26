#pragma once
// The window's words for the failures of the board and the links: one table, through the
// translation lookup.
#include "debug/TouchController.h"

#include <wx/string.h>

wxString FailureText(const CommandFailure& failure);
// Whether the bar shows it in the error colour.
bool ShownAsError(const CommandFailure& failure);
