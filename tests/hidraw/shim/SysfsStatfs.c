// libudev takes a device only from a file system that says it is sysfs. The fake tree's folders
// ($TOUCHTUNER_HIDRAW_SYSFS, separated by ':') are tmpfs mounts; asked about a file in them, the
// file system type given back is sysfs. Everything else is answered as it is.
#define _GNU_SOURCE
// The library's own names (open and open64, statfs and statfs64) are defined here one by one.
#undef _FILE_OFFSET_BITS
#include "HidrawNodes.h"

#include <limits.h>
#include <linux/magic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/vfs.h>
#include <unistd.h>

typedef int (*FstatfsFunction)(int, struct statfs*);
typedef int (*StatfsFunction)(const char*, struct statfs*);

static int InFakeSysfs(const char* path)
{
    const char* folders = getenv("TOUCHTUNER_HIDRAW_SYSFS");
    if (folders == NULL)
        return 0;
    for (const char* folder = folders; *folder != '\0';) {
        const char* end = strchr(folder, ':');
        const size_t length = end != NULL ? (size_t)(end - folder) : strlen(folder);
        if (length > 0 && strncmp(path, folder, length) == 0 && (path[length] == '/' || path[length] == '\0'))
            return 1;
        if (end == NULL)
            break;
        folder = end + 1;
    }
    return 0;
}

static __fsword_t TypeOfFile(__fsword_t type, const char* resolvedPath)
{
    return type == TMPFS_MAGIC && InFakeSysfs(resolvedPath) ? SYSFS_MAGIC : type;
}

static __fsword_t TypeOfOpenFile(__fsword_t type, int fd)
{
    char link[64];
    char path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n < 0)
        return type;
    path[n] = '\0';
    return TypeOfFile(type, path);
}

static __fsword_t TypeOfPath(__fsword_t type, const char* path)
{
    char resolved[PATH_MAX];
    return realpath(path, resolved) != NULL ? TypeOfFile(type, resolved) : type;
}

// struct statfs and struct statfs64 are one layout on 64-bit Linux, so each pair shares its function.
int fstatfs(int fd, struct statfs* info)
{
    static _Atomic(FstatfsFunction) real;
    if (real == NULL)
        real = (FstatfsFunction)RealFunction("fstatfs");
    const int result = real(fd, info);
    if (result == 0)
        info->f_type = TypeOfOpenFile(info->f_type, fd);
    return result;
}

int statfs(const char* path, struct statfs* info)
{
    static _Atomic(StatfsFunction) real;
    if (real == NULL)
        real = (StatfsFunction)RealFunction("statfs");
    const int result = real(path, info);
    if (result == 0)
        info->f_type = TypeOfPath(info->f_type, path);
    return result;
}

int fstatfs64(int fd, struct statfs64* info) __attribute__((alias("fstatfs")));
int statfs64(const char* path, struct statfs64* info) __attribute__((alias("statfs")));
