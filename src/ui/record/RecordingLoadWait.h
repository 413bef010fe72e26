#pragma once
// Waiting on the window's thread for a recording being read on its own thread.
#include "record/RecordingLoadTask.h"

#include <wx/string.h>

class wxWindow;

// A load that takes longer than this shows its progress.
constexpr long kRecordingLoadProgressDelayMs = 200;

// Waits until the load ends, keeping the window responsive; once it has taken longer than
// `showProgressAfterMs` a progress dialog titled `title` and naming `shownName` shows how far it is and
// can cancel it.
// Gives the load's result (RecordingError::Cancelled when cancelled).
RecordingLoad WaitForRecordingLoad(RecordingLoadTask& task, wxWindow* parent, const wxString& title,
                                   const wxString& shownName, long showProgressAfterMs = kRecordingLoadProgressDelayMs);
