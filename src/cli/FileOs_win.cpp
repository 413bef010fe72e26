/*
 * Creates, flushes, renames and deletes files through the Windows API. The callers report errors
 * by errno, which these calls do not set, so a failed CreateFileW or MoveFileExW has its last
 * error translated.
 */
#include "cli/FileOs.h"

#include "device/WideText.h"

#include <windows.h>

#include <cerrno>
#include <fcntl.h>
#include <io.h>

namespace fileos {
namespace {

// The C library's error text is what the program reports; give it the nearest errno.
void SetErrnoFromLastError()
{
    switch (GetLastError()) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: errno = EEXIST; break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: errno = ENOENT; break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: errno = EACCES; break;
    case ERROR_DISK_FULL: errno = ENOSPC; break;
    // Any other error still sets errno, so no stale value from an earlier call is reported.
    default: errno = EIO; break;
    }
}

} // namespace

FILE* CreateNew(const std::string& path)
{
    // CREATE_NEW fails on an existing name; binary, so the bytes match the other systems'.
    const HANDLE handle = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        SetErrnoFromLastError();
        return nullptr;
    }
    // On success the descriptor owns the handle, and after _fdopen the stream owns the descriptor.
    // Each failure therefore closes just the outermost owner so far: CloseHandle first, _close
    // later.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    FILE* file = _fdopen(descriptor, "wb");
    if (!file)
        _close(descriptor);
    return file;
}

bool FlushToDisk(FILE* file)
{
    // Acts on the system's handle below the C library's buffer, so the caller must call fflush
    // first, as CsvOutput::Commit does.
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))) != 0;
}

bool Replace(const std::string& from, const std::string& to)
{
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of becoming a copy; the
    // temporary file has to be on the target's volume.
    if (MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    SetErrnoFromLastError();
    return false;
}

void Remove(const std::string& path)
{
    DeleteFileW(WideFromUtf8(path).c_str());
}

unsigned long ProcessId()
{
    return GetCurrentProcessId();
}

} // namespace fileos
