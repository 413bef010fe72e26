// ReadableFile for POSIX systems: the open itself cannot wait (O_NONBLOCK), and what it opened is
// checked on the descriptor, so nothing can be swapped in between the check and the reads.
#include "params/ReadableFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct ReadableFile::OsFile {
    explicit OsFile(int descriptor) : fd(descriptor) {}
    ~OsFile() { close(fd); }
    const int fd;
};

ReadableFile::ReadableFile() = default;
ReadableFile::~ReadableFile() = default;

ReadableFileError ReadableFile::Open(const std::string& path)
{
    m_file.reset();
    m_size = 0;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadableFileError::Missing : ReadableFileError::Unreadable;
    auto file = std::make_unique<OsFile>(fd);
    struct stat entry {};
    if (fstat(fd, &entry) != 0)
        return ReadableFileError::Unreadable;
    if (!S_ISREG(entry.st_mode))
        return ReadableFileError::NotAFile;
    m_size = static_cast<uint64_t>(entry.st_size);
    m_file = std::move(file);
    return ReadableFileError::None;
}

long long ReadableFile::Read(char* data, size_t size)
{
    if (!m_file)
        return -1;
    for (;;) {
        const ssize_t got = read(m_file->fd, data, size);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}
