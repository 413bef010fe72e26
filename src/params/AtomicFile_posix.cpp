// AtomicFileStream for POSIX systems. Where the file system offers unnamed files (O_TMPFILE) the
// pieces go to one until the commit gives it a temporary name and renames it into place, so a
// half-written file never shows in the folder; elsewhere the temporary file has a hidden name.
#include "params/AtomicFileStream.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the kernel follows before it gives up with ELOOP.
constexpr int kMaxLinkHops = 40;
constexpr int kNameAttempts = 100;

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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

// The name is short so that a target name near the length limit still gets its temporary file.
std::string TemporaryName(const std::string& folder)
{
    static std::atomic<unsigned> serial{0};
    return folder + "/.tt-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
}

// O_EXCL on a name of our own: mode 0666 lets the umask decide, as for any file the user saves.
int CreateNamedTemporary(const std::string& folder, std::string& temporary)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary = TemporaryName(folder);
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

int CreateUnnamedTemporary(const std::string& folder)
{
#ifdef O_TMPFILE
    return open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    (void)folder;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// Gives an unnamed file a temporary name beside its target (through its /proc entry, which needs
// no privilege, unlike AT_EMPTY_PATH).
bool NameUnnamed(int fd, const std::string& folder, std::string& temporary)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary = TemporaryName(folder);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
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

// A device, FIFO or terminal cannot be replaced by a rename: its bytes go straight in. A FIFO
// that nobody reads fails the open at once (ENXIO) instead of holding the caller forever. The
// descriptor stays non-blocking: a write that has to wait for the reader waits in poll, beside
// the pipe through which StopWaiting wakes it.
int OpenInPlace(const std::string& path)
{
    return open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

// Waits until the reader takes bytes again; false (ECANCELED) once StopWaiting was called.
bool WaitToWrite(int fd, int stopWaiting)
{
    pollfd watched[2] = {{fd, POLLOUT, 0}, {stopWaiting, POLLIN, 0}};
    for (;;) {
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (watched[1].revents != 0) {
            errno = ECANCELED;
            return false;
        }
        return true;
    }
}

} // namespace

struct AtomicFileStream::OsFile {
    ~OsFile()
    {
        for (const int end : stopWaiting) {
            if (end >= 0)
                close(end);
        }
    }
    int fd = -1;
    bool inPlace = false;
    int stopWaiting[2] = {-1, -1};  // in place: a byte in this pipe makes waiting writes give up
    std::string target;     // the regular file that the commit replaces
    std::string temporary;  // the temporary file's name, empty while it has none
};

AtomicFileStream::AtomicFileStream() = default;

AtomicFileStream::~AtomicFileStream()
{
    Abandon();
}

bool AtomicFileStream::Open(const std::string& path)
{
    Abandon();
    m_written = 0;
    auto file = std::make_unique<OsFile>();
    struct stat existing {};
    if (stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        file->inPlace = true;
        file->fd = OpenInPlace(path);
        if (file->fd < 0)
            return false;
        if (pipe2(file->stopWaiting, O_CLOEXEC | O_NONBLOCK) != 0) {
            const int failure = errno;
            close(file->fd);
            errno = failure;
            return false;
        }
        m_file = std::move(file);
        return true;
    }
    if (!FollowLinks(path, file->target))
        return false;
    const std::string folder = FolderOf(file->target);
    file->fd = CreateUnnamedTemporary(folder);
    if (file->fd < 0)
        file->fd = CreateNamedTemporary(folder, file->temporary);
    if (file->fd < 0)
        return false;
    m_file = std::move(file);
    // The new file takes the old one's permissions.
    if (stat(m_file->target.c_str(), &existing) == 0 && fchmod(m_file->fd, existing.st_mode & 07777) != 0) {
        Abandon();
        return false;
    }
    return true;
}

void AtomicFileStream::StopWaiting()
{
    if (m_file && m_file->inPlace) {
        const char wake = 1;
        // The pipe stays readable from now on; a full pipe is already readable.
        (void)!write(m_file->stopWaiting[1], &wake, 1);
    }
}

bool AtomicFileStream::Write(const char* data, size_t size)
{
    if (!m_file)
        return false;
    while (size > 0) {
        const ssize_t written = write(m_file->fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN && m_file->inPlace && WaitToWrite(m_file->fd, m_file->stopWaiting[0]))
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
        m_written += static_cast<uint64_t>(written);
    }
    return true;
}

bool AtomicFileStream::Truncate(uint64_t size)
{
    if (!m_file || m_file->inPlace)
        return false;
    const auto length = static_cast<off_t>(size);
    if (ftruncate(m_file->fd, length) != 0 || lseek(m_file->fd, length, SEEK_SET) != length)
        return false;
    m_written = size;
    return true;
}

bool AtomicFileStream::Commit()
{
    if (!m_file)
        return false;
    if (m_file->inPlace) {
        const bool closed = close(m_file->fd) == 0;
        m_file.reset();
        return closed;
    }
    const std::string folder = FolderOf(m_file->target);
    bool ok = fsync(m_file->fd) == 0;
    ok = ok && (!m_file->temporary.empty() || NameUnnamed(m_file->fd, folder, m_file->temporary));
    ok = close(m_file->fd) == 0 && ok;
    m_file->fd = -1;
    ok = ok && rename(m_file->temporary.c_str(), m_file->target.c_str()) == 0;
    if (!ok) {
        Abandon();
        return false;
    }
    m_file.reset();
    SyncFolder(folder);
    return true;
}

void AtomicFileStream::Abandon()
{
    if (!m_file)
        return;
    // The caller reads errno for why the file failed, not for how the clean-up went.
    const int failure = errno;
    if (m_file->fd >= 0)
        close(m_file->fd);
    if (!m_file->temporary.empty())
        unlink(m_file->temporary.c_str());
    m_file.reset();
    errno = failure;
}
