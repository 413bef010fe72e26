// WriteFileAtomically for POSIX systems: a temporary file beside the target, renamed over it; a
// symbolic link is followed to its target, and a device, FIFO or terminal is written straight.
#include "params/ParameterHeader.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the kernel follows before it gives up with ELOOP.
constexpr int kMaxLinkHops = 40;

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, const std::string& bytes)
{
    const char* next = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = write(fd, next, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        next += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// The path a chain of symbolic links ends at (which need not exist yet); false for a loop.
bool FollowLinks(std::string path, std::string& target)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat entry {};
        if (lstat(path.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode)) {
            target = path;
            return true;
        }
        char link[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), link, sizeof link - 1);
        if (length < 0)
            return false;
        const std::string next(link, static_cast<size_t>(length));
        path = !next.empty() && next.front() == '/' ? next : FolderOf(path) + "/" + next;
    }
    errno = ELOOP;
    return false;
}

// A device, FIFO or terminal cannot be replaced by a rename: its bytes go straight in. A FIFO
// that nobody reads fails the open at once (ENXIO) instead of holding the caller forever.
bool WriteInPlace(const std::string& path, const std::string& bytes)
{
    const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The bytes themselves are written with waits, like any file.
    const int flags = fcntl(fd, F_GETFL);
    bool ok = flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
    ok = ok && WriteAll(fd, bytes);
    return close(fd) == 0 && ok;
}

// O_EXCL on a name of our own: mode 0666 lets the umask decide, as for any file the user saves.
// The name is short so that a target name near the length limit still gets its temporary file.
int CreateTemporary(const std::string& folder, std::string& temporary)
{
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + "/.tt-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The rename is only durable once the folder's entry is on disk; failing here loses nothing.
void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

bool ReplaceRegularFile(const std::string& path, const std::string& bytes)
{
    struct stat existing {};
    const bool exists = stat(path.c_str(), &existing) == 0;
    const std::string folder = FolderOf(path);
    std::string temporary;
    const int fd = CreateTemporary(folder, temporary);
    if (fd < 0)
        return false;
    // The new file takes the old one's permissions.
    bool ok = !exists || fchmod(fd, existing.st_mode & 07777) == 0;
    ok = ok && WriteAll(fd, bytes) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        const int failure = errno;
        unlink(temporary.c_str());
        errno = failure;
        return false;
    }
    SyncFolder(folder);
    return true;
}

} // namespace

bool WriteFileAtomically(const std::string& path, const std::string& bytes)
{
    struct stat existing {};
    if (stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return WriteInPlace(path, bytes);
    std::string target;
    if (!FollowLinks(path, target))
        return false;
    return ReplaceRegularFile(target, bytes);
}
