#include "device/SerialPortList.h"

#include "device/WideText.h"

#include <algorithm>

#include <windows.h>

// Every COM port the drivers registered: the value data is the name (COM3). The registry tells
// nothing of the adapter behind it, so only the name is filled.
std::vector<SerialPortInfo> ListSerialPorts()
{
    std::vector<SerialPortInfo> ports;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return ports;
    for (DWORD index = 0;; ++index) {
        wchar_t valueName[256];
        DWORD valueNameLength = 256;
        wchar_t data[256];
        DWORD dataBytes = sizeof(data);
        DWORD type = 0;
        const LONG result = RegEnumValueW(key, index, valueName, &valueNameLength, nullptr, &type,
                                          reinterpret_cast<BYTE*>(data), &dataBytes);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result != ERROR_SUCCESS || type != REG_SZ)
            continue;
        // The stored data may or may not end in a null; the byte count is what holds.
        std::wstring name(data, dataBytes / sizeof(wchar_t));
        name.erase(name.find_last_not_of(L'\0') + 1);
        if (!name.empty())
            ports.push_back({Utf8FromWide(name), "", "", "", ""});
    }
    RegCloseKey(key);
    std::sort(ports.begin(), ports.end(),
              [](const SerialPortInfo& a, const SerialPortInfo& b) { return NaturalLess(a.device, b.device); });
    return ports;
}
