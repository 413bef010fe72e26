#include "ZelkApp.h"

wxIMPLEMENT_APP(ZelkApp);
