#include "device/HidBackend.h"

#include <hidapi/hidapi.h>

#include <mutex>

namespace {

class HidapiDevice : public HidDevice {
public:
    explicit HidapiDevice(hid_device* device) : m_device(device) {}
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
                devices.push_back({info->vendor_id, info->product_id, info->path});
        }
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
