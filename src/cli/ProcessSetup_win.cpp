#include "cli/ProcessSetup.h"

#include "device/WideText.h"

#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

std::vector<std::string> PrepareProcess(int, char**)
{
    // The messages are UTF-8; the console shows them as such, and redirected output carries the
    // same bytes, line ends included, as on the other systems.
    SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);

    // argv holds the arguments in the ANSI code page, which loses Chinese names; the wide command
    // line has them all.
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 0; wide && i < count; ++i)
        arguments.push_back(Utf8FromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}
