#include "FakeUsbHidEntry.h"

#include "PrivateSysfs.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The bus the fake devices hang on; its root hub is not part of the tree.
constexpr int kBus = 9;

// A vendor-defined collection of one 64-byte input and one 64-byte output report without report
// IDs: hidraw then hands input reports over without an ID byte, and takes report ID 0 first on write.
const unsigned char kReportDescriptor[] = {
    0x06, 0x00, 0xFF,        // usage page (vendor 0xFF00)
    0x09, 0x01,              // usage 1
    0xA1, 0x01,              // collection (application)
    0x09, 0x02, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x40, 0x81, 0x02,  // 64 bytes in
    0x09, 0x03, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x40, 0x91, 0x02,  // 64 bytes out
    0xC0,                    // end collection
};

std::string Hex(unsigned value, int digits, bool upper)
{
    char text[16];
    std::snprintf(text, sizeof text, upper ? "%0*X" : "%0*x", digits, value);
    return text;
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    if (!file.flush())
        throw std::runtime_error("cannot write " + path.string());
}

void MakeFolder(const fs::path& path, const char* subsystemLink)
{
    fs::create_directories(path);
    // libudev reads a device's subsystem from the last part of this link's target.
    fs::create_directory_symlink(subsystemLink, path / "subsystem");
}

} // namespace

FakeUsbHidEntry::FakeUsbHidEntry(const FakeUsbHid& device, int port, int hidInstance, int node) : m_node(node)
{
    const std::string usbName = std::to_string(kBus) + "-" + std::to_string(port);
    const std::string ids = Hex(device.vendorId, 4, false) + "/" + Hex(device.productId, 4, false) + "/100";
    const fs::path usb = fs::path(kFakeDevicesFolder) / ("usb" + std::to_string(kBus)) / usbName;
    m_usbDevicePath = usb.string();
    MakeFolder(usb, "/sys/bus/usb");
    WriteFile(usb / "uevent", "DEVTYPE=usb_device\nDRIVER=usb\nPRODUCT=" + ids + "\nTYPE=0/0/0\nBUSNUM=" +
                                  Hex(kBus, 3, false) + "\nDEVNUM=" + Hex(port + 1, 3, false) + "\n");
    WriteFile(usb / "idVendor", Hex(device.vendorId, 4, false) + "\n");
    WriteFile(usb / "idProduct", Hex(device.productId, 4, false) + "\n");
    WriteFile(usb / "bcdDevice", "0100\n");
    WriteFile(usb / "manufacturer", device.manufacturer + "\n");
    WriteFile(usb / "product", device.product + "\n");
    if (!device.serialNumber.empty())
        WriteFile(usb / "serial", device.serialNumber + "\n");

    const fs::path interface = usb / (usbName + ":1.0");
    MakeFolder(interface, "/sys/bus/usb");
    WriteFile(interface / "uevent", "DEVTYPE=usb_interface\nDRIVER=usbhid\nPRODUCT=" + ids + "\nINTERFACE=3/0/0\n");
    WriteFile(interface / "bInterfaceNumber", "00\n");

    const std::string hidName = Hex(3, 4, true) + ":" + Hex(device.vendorId, 4, true) + ":" +
                                Hex(device.productId, 4, true) + "." + Hex(hidInstance, 4, true);
    const fs::path hid = interface / hidName;
    MakeFolder(hid, "/sys/bus/hid");
    WriteFile(hid / "uevent", "DRIVER=hid-generic\nHID_ID=0003:" + Hex(device.vendorId, 8, true) + ":" +
                                  Hex(device.productId, 8, true) + "\nHID_NAME=" + device.manufacturer + " " +
                                  device.product + "\nHID_PHYS=usb-0000:00:14.0-" + std::to_string(port) +
                                  "/input0\nHID_UNIQ=" + device.serialNumber + "\n");
    WriteFile(hid / "report_descriptor",
              std::string(reinterpret_cast<const char*>(kReportDescriptor), sizeof kReportDescriptor));

    const std::string nodeName = "hidraw" + std::to_string(node);
    const fs::path hidraw = hid / "hidraw" / nodeName;
    MakeFolder(hidraw, "/sys/class/hidraw");
    fs::create_directory_symlink("../../../" + hidName, hidraw / "device");
    WriteFile(hidraw / "uevent", "MAJOR=243\nMINOR=" + std::to_string(node) + "\nDEVNAME=" + nodeName + "\n");
    WriteFile(hidraw / "dev", "243:" + std::to_string(node) + "\n");

    // Listed last, so an enumeration never meets a half-made device.
    m_classLink = (fs::path(kFakeHidrawClassFolder) / nodeName).string();
    fs::create_directory_symlink(fs::relative(hidraw, kFakeHidrawClassFolder), m_classLink);
}

FakeUsbHidEntry::~FakeUsbHidEntry()
{
    std::error_code ignored;
    fs::remove(m_classLink, ignored);
    fs::remove_all(m_usbDevicePath, ignored);
}
