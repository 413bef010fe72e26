/*
 * Turns paths of simulated nodes into connected sockets and keeps track of which descriptors they
 * are. A path first yields a node number, the number a socket, and the descriptor is then
 * remembered until it is forgotten. The table behind the last step is shared by the whole process
 * and atomic per entry, so threads can use it without a lock.
 */
#define _GNU_SOURCE
#include "HidrawNodes.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Files numbered below this can be nodes: plenty for a test program.
enum { kMaxTrackedFd = 4096 };
// Node number + 1 per file descriptor, 0 for files that are no node.
static atomic_int g_nodeOfFd[kMaxTrackedFd];

void* RealFunction(const char* name)
{
    return dlsym(RTLD_NEXT, name);
}

int HidrawNodeOfPath(const char* path)
{
    if (path == NULL || getenv("TOUCHTUNER_HIDRAW_SOCKETS") == NULL)
        return -1;
    static const char kPrefix[] = "/dev/hidraw";
    if (strncmp(path, kPrefix, sizeof kPrefix - 1) != 0)
        return -1;
    const char* digits = path + sizeof kPrefix - 1;
    // strtol alone would also take blanks or a sign, as in "/dev/hidraw-1".
    if (*digits < '0' || *digits > '9')
        return -1;
    char* end = NULL;
    const long node = strtol(digits, &end, 10);
    // "/dev/hidraw12" gives 12; "/dev/hidraw12x" stops at the x and gives -1. The limit also turns
    // away numbers that strtol clamps.
    return *end == '\0' && node < 1000000 ? (int)node : -1;
}

int HidrawConnect(int node, int flags)
{
    // Needs the variable set, which a node from HidrawNodeOfPath implies.
    const char* folder = getenv("TOUCHTUNER_HIDRAW_SOCKETS");
    struct sockaddr_un address = {.sun_family = AF_UNIX};
    const int length = snprintf(address.sun_path, sizeof address.sun_path, "%s/hidraw%d", folder, node);
    if (length < 0 || (size_t)length >= sizeof address.sun_path) {
        errno = ENOENT;
        return -1;
    }
    int type = SOCK_SEQPACKET;
    if (flags & O_CLOEXEC)
        type |= SOCK_CLOEXEC;
    const int fd = socket(AF_UNIX, type, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, (const struct sockaddr*)&address, sizeof address) != 0) {
        close(fd);
        errno = ENOENT;
        return -1;
    }
    // Connected first: a non-blocking connect would have to be waited for.
    if ((flags & O_NONBLOCK) && fcntl(fd, F_SETFL, O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void HidrawRemember(int fd, int node)
{
    // Static storage starts as zeros, hence the + 1: node 0 is stored as 1, and an untouched entry
    // reads back as -1.
    if (fd >= 0 && fd < kMaxTrackedFd)
        atomic_store(&g_nodeOfFd[fd], node + 1);
}

void HidrawForget(int fd)
{
    if (fd >= 0 && fd < kMaxTrackedFd)
        atomic_store(&g_nodeOfFd[fd], 0);
}

int HidrawNodeOfFd(int fd)
{
    if (fd < 0 || fd >= kMaxTrackedFd)
        return -1;
    return atomic_load(&g_nodeOfFd[fd]) - 1;
}

ssize_t HidrawReadAttribute(int node, const char* name, unsigned char* buffer, size_t size)
{
    char path[128];
    snprintf(path, sizeof path, "/sys/class/hidraw/hidraw%d/device/%s", node, name);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    size_t total = 0;
    while (total < size) {
        const ssize_t n = read(fd, buffer + total, size - total);
        // End of file and a read error both end the loop, and what came before is returned.
        if (n <= 0)
            break;
        total += (size_t)n;
    }
    close(fd);
    return (ssize_t)total;
}
