// WriteFileAtomically for Windows: a temporary file beside the target, moved over it in one step.
#include "params/ParameterHeader.h"

#include "device/WideText.h"

#include <windows.h>

#include <algorithm>
#include <atomic>

namespace {

std::wstring FolderOf(const std::wstring& path)
{
    const size_t separator = path.find_last_of(L"/\\");
    if (separator == std::wstring::npos)
        return L".";
    return path.substr(0, separator);
}

bool WriteAll(HANDLE file, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const DWORD portion = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        if (!WriteFile(file, bytes.data() + done, portion, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

// CREATE_NEW on a name of our own, so an existing file is never written through.
HANDLE CreateTemporary(const std::wstring& folder, std::wstring& temporary)
{
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + L"\\.tt-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(serial++);
        const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

bool WriteFileAtomically(const std::string& path, const std::string& bytes)
{
    // The path is UTF-8; the wide calls keep Chinese names whatever the system's code page.
    const std::wstring target = WideFromUtf8(path);
    std::wstring temporary;
    const HANDLE file = CreateTemporary(FolderOf(target), temporary);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool ok = WriteAll(file, bytes) && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    ok = ok && MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}
