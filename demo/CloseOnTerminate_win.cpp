#include "CloseOnTerminate.h"

// A polite end on Windows (taskkill without /F) posts WM_CLOSE to the window, which closes it
// through its normal path already.
void CloseWindowOnTerminateRequest(wxApp&) {}
