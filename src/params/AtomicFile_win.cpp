// AtomicFileStream for Windows: a temporary file beside the target, moved over it in one step.
#include "params/AtomicFileStream.h"

#include "device/WideText.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

namespace {

// Cuts at the last separator of either kind and drops it. A file in the root, "C:/b.h", gives just
// "C:", which still works because CreateTemporary puts a backslash back after the folder.
std::wstring FolderOf(const std::wstring& path)
{
    const size_t separator = path.find_last_of(L"/\\");
    if (separator == std::wstring::npos)
        return L".";
    return path.substr(0, separator);
}

// CREATE_NEW on a name of our own, so an existing file is never written through.
HANDLE CreateTemporary(const std::wstring& folder, std::wstring& temporary)
{
    // Shared by all streams of the process, so two open at once get different names; the process
    // id keeps other processes apart.
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + L"\\.tt-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(serial++);
        const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a name already taken is worth another number; any other error goes back at once as
        // an invalid handle.
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

// Has no destructor that closes the handle, so Commit and Abandon must close it before they reset
// m_file.
struct AtomicFileStream::OsFile {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::wstring target;
    std::wstring temporary;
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
    // The path is UTF-8; the wide calls keep Chinese names whatever the system's code page.
    file->target = WideFromUtf8(path);
    file->handle = CreateTemporary(FolderOf(file->target), file->temporary);
    if (file->handle == INVALID_HANDLE_VALUE)
        return false;
    m_file = std::move(file);
    return true;
}

bool AtomicFileStream::Write(const char* data, size_t size)
{
    if (!m_file)
        return false;
    size_t done = 0;
    while (done < size) {
        DWORD written = 0;
        // WriteFile takes a 32-bit count, so a large buffer goes in portions of at most 1 GiB: 2.5
        // GiB takes portions of 1, 1 and 0.5.
        const DWORD portion = static_cast<DWORD>(std::min<size_t>(size - done, 1u << 30));
        if (!WriteFile(m_file->handle, data + done, portion, &written, nullptr) || written == 0)
            return false;
        done += written;
        m_written += written;
    }
    return true;
}

bool AtomicFileStream::Truncate(uint64_t size)
{
    if (!m_file)
        return false;
    LARGE_INTEGER length;
    length.QuadPart = static_cast<LONGLONG>(size);
    // SetEndOfFile cuts at the file pointer, so the pointer moves first; the next Write then
    // continues from the cut.
    if (!SetFilePointerEx(m_file->handle, length, nullptr, FILE_BEGIN) || !SetEndOfFile(m_file->handle))
        return false;
    m_written = size;
    return true;
}

// Nothing here is written in place, so no write waits for a reader.
void AtomicFileStream::StopWaiting() {}

bool AtomicFileStream::Commit()
{
    if (!m_file)
        return false;
    // The data is flushed before the move, so the target's name is not given to bytes still in the
    // cache. The handle is closed even when the flush failed, and before the move, because it was
    // opened without sharing.
    bool ok = FlushFileBuffers(m_file->handle);
    ok = CloseHandle(m_file->handle) && ok;
    // Tells Abandon, which runs if the move fails, that the handle is already closed.
    m_file->handle = INVALID_HANDLE_VALUE;
    ok = ok && MoveFileExW(m_file->temporary.c_str(), m_file->target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        Abandon();
        return false;
    }
    m_file.reset();
    return true;
}

void AtomicFileStream::Abandon()
{
    if (!m_file)
        return;
    if (m_file->handle != INVALID_HANDLE_VALUE)
        CloseHandle(m_file->handle);
    DeleteFileW(m_file->temporary.c_str());
    m_file.reset();
}
