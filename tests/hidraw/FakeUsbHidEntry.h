#pragma once
// One USB HID device in the fake sysfs tree, laid out as the kernel lays out a plugged device:
// the USB device with its IDs and strings, its interface, the HID device with its uevent and report
// descriptor, and the hidraw node, listed in the hidraw class. Removing it is pulling the plug.
#include <cstdint>
#include <string>

struct FakeUsbHid {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    std::string serialNumber;
    std::string manufacturer;
    std::string product;
};

class FakeUsbHidEntry {
public:
    // port: the USB port (1..) the device sits in; hidInstance: the HID core's running number of the
    // plug; node: N of hidrawN. Throws std::runtime_error when the tree cannot be written.
    FakeUsbHidEntry(const FakeUsbHid& device, int port, int hidInstance, int node);
    // Removes the entry (the class link first, as the kernel unlists a node before it goes).
    ~FakeUsbHidEntry();
    FakeUsbHidEntry(const FakeUsbHidEntry&) = delete;
    FakeUsbHidEntry& operator=(const FakeUsbHidEntry&) = delete;

    int Node() const { return m_node; }

private:
    std::string m_usbDevicePath;
    std::string m_classLink;
    int m_node;
};
