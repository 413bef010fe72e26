/*
 * Lists and opens HID devices through hidapi. The backend initialises the library on construction;
 * if that failed, it lists nothing and opens nothing. Enumeration turns hidapi's linked list into
 * plain structs with UTF-8 serial numbers, and a path from there goes to OpenPath, which wraps the
 * handle in an object that closes it when destroyed.
 */
#include "device/HidBackend.h"

#include <hidapi/hidapi.h>

#include <mutex>

namespace {

// Expects a code point up to 0x10FFFF that is no surrogate, which WideToUtf8 ensures. The lead
// byte carries the top bits and each later byte six more: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& text, char32_t code)
{
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// hidapi's strings are wide: UTF-32 on Linux, UTF-16 (with surrogate pairs) on Windows.
std::string WideToUtf8(const wchar_t* wide)
{
    std::string text;
    // A null pointer ends the loop at once and gives an empty string.
    for (; wide && *wide; ++wide) {
        char32_t code = static_cast<char32_t>(*wide);
        if (code >= 0xD800 && code < 0xDC00 && wide[1] >= 0xDC00 && wide[1] < 0xE000) {
            // Each half of a pair carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char32_t>(wide[1]) - 0xDC00);
            ++wide;
        }
        // A surrogate still here had no partner; it becomes the replacement character, so the
        // output stays valid UTF-8.
        if (code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
            code = 0xFFFD;
        AppendUtf8(text, code);
    }
    return text;
}

class HidapiDevice : public HidDevice {
public:
    explicit HidapiDevice(hid_device* device) : m_device(device) {}
    // The object owns the handle; a copy would close it a second time, hence the deleted copy
    // operations.
    ~HidapiDevice() override { hid_close(m_device); }
    HidapiDevice(const HidapiDevice&) = delete;
    HidapiDevice& operator=(const HidapiDevice&) = delete;

    int Write(const uint8_t* report, size_t size) override
    {
        return hid_write(m_device, report, size);
    }

    int Read(uint8_t* data, size_t size, int timeoutMs) override
    {
        return hid_read_timeout(m_device, data, size, timeoutMs);
    }

private:
    hid_device* m_device;
};

class HidapiBackend : public HidBackend {
public:
    HidapiBackend()
    {
        // hid_init is not thread-safe and must run once before the first enumeration.
        static std::once_flag initOnce;
        static bool initialised = false;
        // Later backends reuse the first outcome, so a failed start is not retried within the
        // process.
        std::call_once(initOnce, [] { initialised = hid_init() == 0; });
        m_initialised = initialised;
    }

    std::vector<HidDeviceInfo> Enumerate() override
    {
        std::vector<HidDeviceInfo> devices;
        // A system whose HID services cannot be reached (Wine lacks some) simply has no bridge.
        if (!m_initialised)
            return devices;
        hid_device_info* list = hid_enumerate(0, 0);
        for (const hid_device_info* info = list; info; info = info->next) {
            if (info->path)
                devices.push_back({info->vendor_id, info->product_id, info->path, WideToUtf8(info->serial_number)});
        }
        // The entries own their strings, so the list is freed only after the loop has copied them.
        hid_free_enumeration(list);
        return devices;
    }

    std::unique_ptr<HidDevice> OpenPath(const std::string& path) override
    {
        if (!m_initialised)
            return nullptr;
        hid_device* device = hid_open_path(path.c_str());
        if (!device)
            return nullptr;
        return std::make_unique<HidapiDevice>(device);
    }

private:
    bool m_initialised = false;
};

} // namespace

std::shared_ptr<HidBackend> MakeSystemHidBackend()
{
    return std::make_shared<HidapiBackend>();
}
