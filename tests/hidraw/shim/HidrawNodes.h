#pragma once
// The simulated hidraw nodes of a test run. A node /dev/hidrawN is a SOCK_SEQPACKET socket at
// $TOUCHTUNER_HIDRAW_SOCKETS/hidrawN, whose server plays the device: one message per report, so the
// report boundaries a real hidraw node keeps survive. Its sysfs entry is the fake tree's
// /sys/class/hidraw/hidrawN. Without that variable no node is simulated and every call passes through.
#include <stddef.h>
#include <sys/types.h>

// N of "/dev/hidrawN" while nodes are simulated, else -1.
int HidrawNodeOfPath(const char* path);
// A socket connected to node N's device, honouring O_CLOEXEC and O_NONBLOCK of flags; -1 with errno
// ENOENT when the device is not there, as for a missing node.
int HidrawConnect(int node, int flags);

// The open files that are simulated nodes.
void HidrawRemember(int fd, int node);
void HidrawForget(int fd);
// The node open on fd, -1 when fd is no simulated node.
int HidrawNodeOfFd(int fd);

// The bytes of the node's HID device attribute (uevent, report_descriptor) in the fake sysfs tree,
// -1 when the device is gone.
ssize_t HidrawReadAttribute(int node, const char* name, unsigned char* buffer, size_t size);

// The next definition of a C library function after this library's own.
void* RealFunction(const char* name);
