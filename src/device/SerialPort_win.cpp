#include "device/SerialOs.h"

#include "device/WideText.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace serialos {

struct Port {
    HANDLE handle;
};

namespace {

// The driver's advice for its queues: a sample frame is far below this, as on the board's UART.
constexpr DWORD kQueueBytes = 100;

// "COM5" becomes \\.\COM5, the form that also reaches COM10 and above; a full path stays as it is.
std::wstring DevicePath(const std::string& device)
{
    const std::wstring name = WideFromUtf8(device);
    if (name.rfind(L"\\\\", 0) == 0)
        return name;
    return L"\\\\.\\" + name;
}

std::wstring ModeText(const PortSettings& settings)
{
    return L"baud=" + std::to_wstring(settings.baud) + L" parity=" +
           static_cast<wchar_t>(settings.parity) + L" data=" + std::to_wstring(settings.dataBits) +
           L" stop=" + std::to_wstring(settings.stopBits);
}

bool Configure(HANDLE handle, const PortSettings& settings)
{
    // All time-outs zero: reads ask only for the bytes the driver reports waiting, so none blocks.
    COMMTIMEOUTS timeouts{};
    if (!SetupComm(handle, kQueueBytes, kQueueBytes) || !SetCommTimeouts(handle, &timeouts))
        return false;

    DCB dcb{};
    dcb.DCBlength = sizeof(dcb);
    if (!GetCommState(handle, &dcb) || !BuildCommDCBW(ModeText(settings).c_str(), &dcb))
        return false;
    dcb.fBinary = TRUE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    return SetCommState(handle, &dcb) != 0;
}

// The driver's count of received bytes; false when the port is gone (adapter pulled).
bool QueuedInput(HANDLE handle, DWORD& count)
{
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(handle, &errors, &status))
        return false;
    count = status.cbInQue;
    return true;
}

} // namespace

Port* OpenPort(const std::string& device, const PortSettings& settings)
{
    if (settings.baud <= 0)
        return nullptr;
    // No sharing: a second program gets ERROR_ACCESS_DENIED while we hold the port.
    const HANDLE handle = CreateFileW(DevicePath(device).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return nullptr;
    const bool configured = Configure(handle, settings);
    PurgeComm(handle, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
    if (!configured) {
        CloseHandle(handle);
        return nullptr;
    }
    return new Port{handle};
}

void ClosePort(Port* port)
{
    CloseHandle(port->handle);
    delete port;
}

uint32_t BytesWaiting(Port* port)
{
    DWORD count = 0;
    return QueuedInput(port->handle, count) ? count : 0;
}

long ReadAvailable(Port* port, uint8_t* data, size_t size)
{
    DWORD waiting = 0;
    if (!QueuedInput(port->handle, waiting))
        return -1;
    // With zero time-outs a read waits for every byte asked for: ask for no more than are there.
    const DWORD wanted = static_cast<DWORD>(std::min<size_t>(size, waiting));
    if (wanted == 0)
        return 0;
    DWORD got = 0;
    if (!ReadFile(port->handle, data, wanted, &got, nullptr)) {
        PurgeComm(port->handle, PURGE_RXABORT | PURGE_RXCLEAR);
        return -1;
    }
    return static_cast<long>(got);
}

bool WriteAll(Port* port, const uint8_t* data, size_t size)
{
    DWORD written = 0;
    if (!WriteFile(port->handle, data, static_cast<DWORD>(size), &written, nullptr)) {
        PurgeComm(port->handle, PURGE_RXABORT | PURGE_RXCLEAR);
        return false;
    }
    return written == size;
}

WaitResult WaitReadable(Port* port, int timeoutMs)
{
    // A synchronous handle has no readiness wait; the driver's queue count is polled instead.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        DWORD waiting = 0;
        if (!QueuedInput(port->handle, waiting))
            return WaitResult::HungUp;
        if (waiting > 0)
            return WaitResult::Readable;
        if (std::chrono::steady_clock::now() >= deadline)
            return WaitResult::TimedOut;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void PurgeInput(Port* port)
{
    PurgeComm(port->handle, PURGE_RXABORT | PURGE_RXCLEAR);
}

} // namespace serialos
