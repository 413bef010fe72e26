#pragma once
// The interface language at run time: remembered in the toolkit's configuration store and put in
// force once, at start-up, before the window is built.
#include "shell/InterfaceLanguage.h"

InterfaceLanguage RememberedLanguage();
void RememberLanguage(InterfaceLanguage language);

// Chinese installs no catalog, so the texts appear as written in the source. English loads the
// English catalog; false when it cannot be found (the texts then stay Chinese).
bool InstallInterfaceLanguage(InterfaceLanguage language);
