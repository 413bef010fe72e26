#include "WindowMain.h"

#include "shell/ProgramArguments.h"

#include <wx/strconv.h>

namespace {

std::vector<std::string> unreadable;

} // namespace

int RunWindowProgram(int argc, char** argv)
{
    // The toolkit's own test: what its conversion of the command line would drop.
    SplitArguments split = SplitByConversion(argc, argv, [](const char* argument) {
        return static_cast<bool>(wxConvLocal.cMB2WC(argument));
    });
    unreadable = std::move(split.bytesOnly);
    int textCount = static_cast<int>(split.text.size()) - 1;
    return wxEntry(textCount, split.text.data());
}

const std::vector<std::string>& UnreadableArguments()
{
    return unreadable;
}
