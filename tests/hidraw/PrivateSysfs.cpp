#include "PrivateSysfs.h"

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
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
    if (access(kFakeDevicesFolder, F_OK) != 0)
        return Failed(std::string("no folder ") + kFakeDevicesFolder + " to cover");
    if (mount("touchtuner-fake-sysfs", kFakeDevicesFolder, "tmpfs", 0, "mode=0755") != 0)
        return Failed(std::string("cannot mount a tmpfs on ") + kFakeDevicesFolder);
    // A kernel that has never loaded hidraw has no class folder to cover: the classes are covered
    // instead (the tests need no other class) and the folder made.
    const bool classListed = access(kFakeHidrawClassFolder, F_OK) == 0;
    const char* covered = classListed ? kFakeHidrawClassFolder : "/sys/class";
    if (mount("touchtuner-fake-sysfs", covered, "tmpfs", 0, "mode=0755") != 0)
        return Failed(std::string("cannot mount a tmpfs on ") + covered);
    if (!classListed && mkdir(kFakeHidrawClassFolder, 0755) != 0)
        return Failed(std::string("cannot make ") + kFakeHidrawClassFolder);
    return {};
}
