#pragma once
// What a program of tests through the real hidraw path sets up before its first thread: its private
// sysfs view, the folder of the simulated nodes' sockets, and the environment that sends hidapi's
// node files to them (the preloaded shim, for the programs it starts).
#include <string>

// The exit code that tells the test runner the program skipped.
constexpr int kSkippedExitCode = 77;

struct HidrawTestSetup {
    std::string skipReason;  // empty when the tests can run
    std::string socketFolder;
};

// Call first in main. shimPath is the preloadable shim library.
HidrawTestSetup SetUpHidrawTests(const std::string& shimPath);
// Removes the socket folder.
void TearDownHidrawTests(const HidrawTestSetup& setup);
// The socket folder of the running program.
const std::string& HidrawSocketFolder();
