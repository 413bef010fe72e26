#include "PrivateSysfs.h"

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

std::string Failed(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

} // namespace

std::string EnterPrivateSysfs()
{
    if (geteuid() != 0)
        return "needs root, for a private mount namespace and mounts inside /sys";
    if (unshare(CLONE_NEWNS) != 0)
        return Failed("cannot enter a private mount namespace (unshare)");
    // Nothing mounted from here on may reach the machine's own namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return Failed("cannot make the mounts private");
    for (const char* folder : {kFakeDevicesFolder, kFakeHidrawClassFolder}) {
        if (access(folder, F_OK) != 0)
            return Failed(std::string("no folder ") + folder + " to cover");
        if (mount("touchtuner-fake-sysfs", folder, "tmpfs", 0, "mode=0755") != 0)
            return Failed(std::string("cannot mount a tmpfs on ") + folder);
    }
    return {};
}
