#pragma once
// The window programs' start outside Windows: the toolkit is given only the arguments it can read
// as text (it would drop the others with a warning); those it cannot read wait here as bytes for
// the window, which opens a file by them.
#include <wx/app.h>

#include <string>
#include <vector>

// Runs the application that wxIMPLEMENT_APP_NO_MAIN declared; returns the process's exit code.
int RunWindowProgram(int argc, char** argv);
// The command-line arguments the toolkit was not given, in their order.
const std::vector<std::string>& UnreadableArguments();
// The bytes of the command-line argument the toolkit read as argument (which need not be UTF-8: in
// a locale of another encoding, or none, the toolkit reads bytes its own way).
std::string ArgumentBytes(const wxString& argument);

// A main for the application class App.
#define TOUCHTUNER_WINDOW_MAIN(App)                                                                \
    wxIMPLEMENT_APP_NO_MAIN(App);                                                                  \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        return RunWindowProgram(argc, argv);                                                       \
    }
