// The hidraw requests on a simulated node, answered from its HID device's entry in the fake sysfs
// tree as the kernel answers them from the device: descriptor size and bytes, bus and IDs, name,
// physical path and unique ID. A node whose device is gone answers ENODEV, a request hidraw does
// not know ENOTTY; every other file goes to the C library.
#define _GNU_SOURCE
#include "HidrawNodes.h"

#include <errno.h>
#include <linux/hidraw.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>

typedef int (*IoctlFunction)(int, unsigned long, ...);

// The value of one KEY=value line of the device's uevent; false when it has none.
static int UeventValue(int node, const char* key, char* value, size_t size)
{
    char uevent[4096];
    const ssize_t n = HidrawReadAttribute(node, "uevent", (unsigned char*)uevent, sizeof uevent - 1);
    if (n < 0)
        return 0;
    uevent[n] = '\0';
    const size_t keyLength = strlen(key);
    for (char* line = uevent; line != NULL && *line != '\0';) {
        char* next = strchr(line, '\n');
        if (next != NULL)
            *next++ = '\0';
        if (strncmp(line, key, keyLength) == 0 && line[keyLength] == '=') {
            snprintf(value, size, "%s", line + keyLength + 1);
            return 1;
        }
        line = next;
    }
    return 0;
}

// A string request: the text and its terminating zero, cut to the caller's buffer.
static int CopyText(const char* text, void* buffer, size_t size)
{
    const size_t n = strlen(text) + 1 < size ? strlen(text) + 1 : size;
    memcpy(buffer, text, n);
    return (int)n;
}

static int Answer(int node, unsigned long request, void* argument)
{
    char text[256];
    unsigned char descriptor[HID_MAX_DESCRIPTOR_SIZE];
    const ssize_t descriptorSize = HidrawReadAttribute(node, "report_descriptor", descriptor, sizeof descriptor);
    if (descriptorSize < 0 || !UeventValue(node, "HID_ID", text, sizeof text)) {
        errno = ENODEV;
        return -1;
    }
    const size_t size = _IOC_SIZE(request);
    // Hidraw's request numbers start at 1.
    switch (_IOC_TYPE(request) == 'H' ? _IOC_NR(request) : 0u) {
    case _IOC_NR(HIDIOCGRDESCSIZE):
        *(int*)argument = (int)descriptorSize;
        return 0;
    case _IOC_NR(HIDIOCGRDESC): {
        struct hidraw_report_descriptor* wanted = argument;
        if (wanted->size > HID_MAX_DESCRIPTOR_SIZE) {
            errno = EINVAL;
            return -1;
        }
        memcpy(wanted->value, descriptor, wanted->size < descriptorSize ? wanted->size : (size_t)descriptorSize);
        return 0;
    }
    case _IOC_NR(HIDIOCGRAWINFO): {
        unsigned bus = 0, vendor = 0, product = 0;
        if (sscanf(text, "%x:%x:%x", &bus, &vendor, &product) != 3) {
            errno = ENODEV;
            return -1;
        }
        struct hidraw_devinfo* info = argument;
        info->bustype = bus;
        info->vendor = (__s16)vendor;
        info->product = (__s16)product;
        return 0;
    }
    case _IOC_NR(HIDIOCGRAWNAME(0)):
    case _IOC_NR(HIDIOCGRAWPHYS(0)):
    case _IOC_NR(HIDIOCGRAWUNIQ(0)): {
        const char* key = _IOC_NR(request) == _IOC_NR(HIDIOCGRAWNAME(0))   ? "HID_NAME"
                          : _IOC_NR(request) == _IOC_NR(HIDIOCGRAWPHYS(0)) ? "HID_PHYS"
                                                                           : "HID_UNIQ";
        if (!UeventValue(node, key, text, sizeof text))
            text[0] = '\0';
        return CopyText(text, argument, size);
    }
    default:
        // Feature, input and output report requests are not used on this bridge.
        errno = ENOTTY;
        return -1;
    }
}

int ioctl(int fd, unsigned long request, ...)
{
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    const int node = HidrawNodeOfFd(fd);
    if (node >= 0)
        return Answer(node, request, argument);
    static _Atomic(IoctlFunction) real;
    if (real == NULL)
        real = (IoctlFunction)RealFunction("ioctl");
    return real(fd, request, argument);
}
