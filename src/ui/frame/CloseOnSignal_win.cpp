#include "CloseOnSignal.h"

// A polite end on Windows (taskkill without /F, the session ending) posts WM_CLOSE to the window,
// which closes it through its normal path already.
void CloseWindowOnEndRequest(wxApp&) {}
