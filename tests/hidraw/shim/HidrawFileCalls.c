// The file calls on a simulated hidraw node: opening connects to its device, reading and writing
// move one report per message, and a device that went away answers as an unplugged hidraw node
// does (ENODEV on write, EIO on read) rather than with a socket's EPIPE and SIGPIPE.
#define _GNU_SOURCE
// The library's own names (open and open64, statfs and statfs64) are defined here one by one.
#undef _FILE_OFFSET_BITS
#include "HidrawNodes.h"

#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

typedef int (*OpenAtFunction)(int, const char*, int, ...);
typedef int (*CloseFunction)(int);
typedef ssize_t (*ReadFunction)(int, void*, size_t);
typedef ssize_t (*WriteFunction)(int, const void*, size_t);

// Opens a node, or else does what the C library's openat would.
static int OpenFile(int folder, const char* path, int flags, mode_t mode)
{
    const int node = HidrawNodeOfPath(path);
    if (node < 0) {
        static _Atomic(OpenAtFunction) real;
        if (real == NULL)
            real = (OpenAtFunction)RealFunction("openat");
        return real(folder, path, flags, mode);
    }
    const int fd = HidrawConnect(node, flags);
    if (fd >= 0)
        HidrawRemember(fd, node);
    return fd;
}

// The mode argument is there only when the file may be created.
#define MODE_ARGUMENT(flags, last)                                                                           \
    mode_t mode = 0;                                                                                         \
    if ((flags) & (O_CREAT | O_TMPFILE)) {                                                                   \
        va_list arguments;                                                                                   \
        va_start(arguments, last);                                                                           \
        mode = va_arg(arguments, mode_t);                                                                    \
        va_end(arguments);                                                                                   \
    }

int open(const char* path, int flags, ...)
{
    MODE_ARGUMENT(flags, flags)
    return OpenFile(AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    MODE_ARGUMENT(flags, flags)
    return OpenFile(AT_FDCWD, path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...)
{
    MODE_ARGUMENT(flags, flags)
    return OpenFile(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...)
{
    MODE_ARGUMENT(flags, flags)
    return OpenFile(folder, path, flags, mode);
}

// The checked forms that _FORTIFY_SOURCE builds call when no file is created.
int __open_2(const char* path, int flags)
{
    return OpenFile(AT_FDCWD, path, flags, 0);
}

int __open64_2(const char* path, int flags)
{
    return OpenFile(AT_FDCWD, path, flags, 0);
}

int close(int fd)
{
    static _Atomic(CloseFunction) real;
    if (real == NULL)
        real = (CloseFunction)RealFunction("close");
    HidrawForget(fd);
    return real(fd);
}

ssize_t read(int fd, void* buffer, size_t size)
{
    if (HidrawNodeOfFd(fd) < 0) {
        static _Atomic(ReadFunction) real;
        if (real == NULL)
            real = (ReadFunction)RealFunction("read");
        return real(fd, buffer, size);
    }
    // A longer report is cut to the buffer, as hidraw does.
    const ssize_t n = recv(fd, buffer, size, 0);
    if (n == 0 && size > 0) {
        errno = EIO;
        return -1;
    }
    return n;
}

ssize_t write(int fd, const void* buffer, size_t size)
{
    if (HidrawNodeOfFd(fd) < 0) {
        static _Atomic(WriteFunction) real;
        if (real == NULL)
            real = (WriteFunction)RealFunction("write");
        return real(fd, buffer, size);
    }
    const ssize_t n = send(fd, buffer, size, MSG_NOSIGNAL);
    if (n < 0 && (errno == EPIPE || errno == ECONNRESET || errno == ENOTCONN))
        errno = ENODEV;
    return n;
}
