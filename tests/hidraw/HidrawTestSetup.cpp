/*
 * Runs the checks in turn, and the first to fail fills the skip reason and returns before any
 * environment variable is changed. The socket folder goes both into the result, for the teardown,
 * and into a file-wide copy that fixtures read later.
 */
#include "HidrawTestSetup.h"

#include "PrivateSysfs.h"

#include <cstdlib>
#include <filesystem>

namespace {

std::string g_socketFolder;

// Prepends text to a colon- or space-separated list variable.
void Prepend(const char* name, const std::string& text, char separator)
{
    // An unset or empty variable gets the text alone, with no stray separator; "b.so" before
    // "a.so" gives "b.so:a.so".
    const char* old = std::getenv(name);
    const std::string value = old != nullptr && *old != '\0' ? text + separator + old : text;
    setenv(name, value.c_str(), 1);
}

} // namespace

HidrawTestSetup SetUpHidrawTests(const std::string& shimPath)
{
    HidrawTestSetup setup;
    if (shimPath.empty() || !std::filesystem::exists(shimPath)) {
        setup.skipReason = "the hidraw shim library was not built";
        return setup;
    }
    setup.skipReason = EnterPrivateSysfs();
    if (!setup.skipReason.empty())
        return setup;
    std::string pattern = (std::filesystem::temp_directory_path() / "touchtuner-hidraw-XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here pattern holds the real folder name.
    if (mkdtemp(pattern.data()) == nullptr) {
        setup.skipReason = "cannot make a folder for the node sockets";
        return setup;
    }
    setup.socketFolder = g_socketFolder = pattern;
    setenv("TOUCHTUNER_HIDRAW_SOCKETS", pattern.c_str(), 1);
    setenv("TOUCHTUNER_HIDRAW_SYSFS", (std::string(kFakeDevicesFolder) + ":" + kFakeHidrawClassFolder).c_str(), 1);
    Prepend("LD_PRELOAD", shimPath, ':');
    // A sanitized program refuses to start when a preloaded library comes before its runtime.
    Prepend("ASAN_OPTIONS", "verify_asan_link_order=0", ':');
    return setup;
}

void TearDownHidrawTests(const HidrawTestSetup& setup)
{
    // With an error code, remove_all reports a failed removal there instead of throwing, so
    // cleanup cannot change the tests' result.
    std::error_code ignored;
    if (!setup.socketFolder.empty())
        std::filesystem::remove_all(setup.socketFolder, ignored);
}

const std::string& HidrawSocketFolder()
{
    return g_socketFolder;
}
