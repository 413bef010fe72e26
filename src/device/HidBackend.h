#pragma once
// The seam between the HID bridge link and the operating system. The real backend calls hidapi;
// tests and the simulated board put their own behind it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct HidDeviceInfo {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::string path;
    std::string serialNumber;  // UTF-8; empty when the device reports none
};

// One open HID device. Both directions go through the same handle.
class HidDevice {
public:
    virtual ~HidDevice() = default;
    // Writes one report; report[0] is the report ID. Returns the bytes written, < 0 on error.
    virtual int Write(const uint8_t* report, size_t size) = 0;
    // Reads one report without its report ID into data. Returns the bytes read, 0 on time-out,
    // < 0 on error (device gone).
    virtual int Read(uint8_t* data, size_t size, int timeoutMs) = 0;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    // The HID devices present, in the system's enumeration order.
    virtual std::vector<HidDeviceInfo> Enumerate() = 0;
    // Opens a device by the path Enumerate gave; null when it cannot be opened.
    virtual std::unique_ptr<HidDevice> OpenPath(const std::string& path) = 0;
};

// The machine's HID devices through hidapi.
std::shared_ptr<HidBackend> MakeSystemHidBackend();
