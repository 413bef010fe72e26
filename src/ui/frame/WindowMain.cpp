/*
 * Starts the toolkit with the arguments that convert to text and keeps the raw bytes for later
 * lookup. RunWindowProgram fills both lists before wxEntry, so they are ready once the application
 * runs.
 */
#include "WindowMain.h"

#include "shell/ProgramArguments.h"

#include <wx/strconv.h>

#include <algorithm>

namespace {

std::vector<std::string> given;
std::vector<std::string> unreadable;

} // namespace

int RunWindowProgram(int argc, char** argv)
{
    // The toolkit's own test: what its conversion of the command line would drop.
    SplitArguments split = SplitByConversion(argc, argv, [](const char* argument) {
        return static_cast<bool>(wxConvLocal.cMB2WC(argument));
    });
    // With argc 0 this is an empty range; otherwise it skips the program's name.
    given.assign(argv + std::min(argc, 1), argv + argc);
    unreadable = std::move(split.bytesOnly);
    int textCount = static_cast<int>(split.text.size()) - 1;
    return wxEntry(textCount, split.text.data());
}

const std::vector<std::string>& UnreadableArguments()
{
    return unreadable;
}

std::string ArgumentBytes(const wxString& argument)
{
    // Two arguments that convert to the same text both give the bytes of the first.
    for (const std::string& bytes : given) {
        if (wxString(bytes.c_str(), wxConvLocal) == argument)
            return bytes;
    }
    return std::string(argument.mb_str(wxConvLocal));
}
