#pragma once
// The end asked of the window from outside (SIGTERM, SIGHUP when its terminal or login session
// goes, SIGINT from a terminal's Ctrl-C) closes it as its close button does: the session ends and
// a recording is put in place. One file per OS.
class wxApp;

void CloseWindowOnEndRequest(wxApp& app);
