#pragma once
// A file written in pieces that appears at its path whole on Commit, or not at all: the pieces go
// to a temporary file beside the target, renamed over it at the end, so a long recording never
// has to be held in memory. A symbolic link is followed to its target and keeps being a link; a
// device, FIFO or terminal is written straight into; a write there that has to wait for the reader
// can be told to give up. A replaced file keeps its mode.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class AtomicFileStream {
public:
    AtomicFileStream();
    // Abandons a file that was not committed.
    ~AtomicFileStream();
    AtomicFileStream(const AtomicFileStream&) = delete;
    AtomicFileStream& operator=(const AtomicFileStream&) = delete;

    // path is UTF-8. Abandons a file still open. False (errno set on POSIX) when no temporary
    // file can be made beside the target.
    bool Open(const std::string& path);
    bool IsOpen() const { return m_file != nullptr; }
    // False on a failed write; the file can then only be cut back (Truncate), committed as it is
    // or abandoned.
    bool Write(const char* data, size_t size);
    // The bytes that reached the file since Open, the part of a failed write that got in included.
    uint64_t Written() const { return m_written; }
    // Cuts a file that is put in place by the commit back to its first size bytes, so that a write
    // that failed half-way leaves only whole records; false for a device or FIFO, or when the cut
    // failed.
    bool Truncate(uint64_t size);
    // From any thread: a write into a FIFO or device that waits for its reader, now or later,
    // gives up (fails) instead of waiting. A file on disk is not affected.
    void StopWaiting();
    // Puts the file in place; false when that failed (the target is then as it was before).
    bool Commit();
    // Drops the temporary file; the target stays as it was.
    void Abandon();

private:
    struct OsFile;  // one per system
    std::unique_ptr<OsFile> m_file;
    uint64_t m_written = 0;
};
