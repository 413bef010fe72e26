// The window through hidapi's hidraw backend and libudev to a simulated bridge, inside a real wx
// application under Xvfb. Needs root (a private mount namespace over part of /sys) and a display;
// skipped, with the reason, where either is missing.
#include "HidrawTestSetup.h"

#include "GuiTestRun.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Before the toolkit starts its threads: the mount namespace is the whole process's.
    const HidrawTestSetup setup = SetUpHidrawTests(TOUCHTUNER_HIDRAW_SHIM);
    std::string skipReason = setup.skipReason;
    if (skipReason.empty() && std::getenv("DISPLAY") == nullptr)
        skipReason = "no display (run under xvfb-run)";
    const int result = skipReason.empty() ? RunTestsInToolkit(argv[0]) : kSkippedExitCode;
    if (!skipReason.empty())
        std::fprintf(stderr, "SKIPPED: the window test through the real hidraw path cannot run: %s\n",
                     skipReason.c_str());
    TearDownHidrawTests(setup);
    return result;
}
