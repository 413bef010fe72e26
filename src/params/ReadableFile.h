#pragma once
// A file opened for reading only when it is a regular file. A FIFO, device or folder is refused
// before anything could wait on it: a FIFO's open waits for a writer and its reads wait for data,
// which would hold the reader, and whoever waits for it, for good.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

enum class ReadableFileError {
    None,
    Missing,     // nothing of that name
    NotAFile,    // a FIFO, device, socket or folder
    Unreadable,  // no permission, or the system refused it otherwise
};

class ReadableFile {
public:
    ReadableFile();
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    // path is the file's name as the system takes it: any bytes on POSIX, UTF-8 on Windows.
    ReadableFileError Open(const std::string& path);
    // The size when it was opened.
    uint64_t Size() const { return m_size; }
    // Fills data with up to size bytes; returns how many, 0 at the end, -1 on a read error.
    long long Read(char* data, size_t size);

private:
    struct OsFile;  // one per system
    std::unique_ptr<OsFile> m_file;
    uint64_t m_size = 0;
};
