#pragma once
// This process's own view of sysfs: a private mount namespace in which tmpfs folders cover one
// unused folder of /sys/devices and /sys/class/hidraw, so that a test can lay out HID devices there
// that libudev and hidapi enumerate like real ones, and nothing of the machine's own is seen.
#include <string>

// Where the fake devices and their hidraw class entries go.
inline constexpr const char* kFakeDevicesFolder = "/sys/devices/software";
inline constexpr const char* kFakeHidrawClassFolder = "/sys/class/hidraw";

// Must run before the process starts a thread. Empty on success, else why it cannot be done (the
// tests are then skipped with that reason).
std::string EnterPrivateSysfs();
