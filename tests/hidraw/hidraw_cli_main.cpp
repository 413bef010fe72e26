// touchtuner-cli through hidapi's hidraw backend and libudev to simulated bridges. Needs root (a
// private mount namespace over part of /sys); skipped, with the reason, where that cannot be had.
#include "HidrawTestSetup.h"

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const HidrawTestSetup setup = SetUpHidrawTests(TOUCHTUNER_HIDRAW_SHIM);
    std::string skipReason = setup.skipReason;
    if (skipReason.empty() && *TOUCHTUNER_CLI_PROGRAM == '\0')
        skipReason = "touchtuner-cli was not built";
    if (!skipReason.empty()) {
        std::fprintf(stderr, "SKIPPED: the command-line tests through the real hidraw path cannot run: %s\n",
                     skipReason.c_str());
        TearDownHidrawTests(setup);
        return kSkippedExitCode;
    }
    const int result = RUN_ALL_TESTS();
    TearDownHidrawTests(setup);
    return result;
}
