/*
 * Supplies the entry point: the toolkit's own on Windows, RunWindowProgram's elsewhere.
 */
#include "ZelkApp.h"

#ifdef __WXMSW__
wxIMPLEMENT_APP(ZelkApp);
#else
#include "WindowMain.h"
TOUCHTUNER_WINDOW_MAIN(ZelkApp)
#endif
