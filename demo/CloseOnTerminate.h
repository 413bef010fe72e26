#pragma once
// The soak run ends the demo from outside; the window must close through its normal path so that
// the report is written. One file per OS.
class wxApp;

void CloseWindowOnTerminateRequest(wxApp& app);
