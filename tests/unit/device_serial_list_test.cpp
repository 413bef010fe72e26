// The port list from sysfs, on a made-up /sys tree and /dev/serial/by-id folder.
#include "device/SysfsPortList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A USB device folder's attributes; an empty text leaves the file out.
struct UsbAttributes {
    std::string vendor;
    std::string product;
    std::string productName;
    std::string serial;
};

// Builds a small tree under a temporary root and lists only its two folders, so the ports of the
// machine running the test never show up.
class DeviceSerialListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/touchtuner-tty-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        fs::create_directories(ClassTty());
        fs::create_directories(ById());
    }
    // remove_all deletes symbolic links themselves and does not follow them.
    void TearDown() override { fs::remove_all(m_root); }

    fs::path ClassTty() const { return m_root / "class" / "tty"; }
    fs::path ById() const { return m_root / "serial" / "by-id"; }
    std::vector<SerialPortInfo> List() const { return ListSerialPortsIn(ClassTty().string(), ById().string()); }

    // A tty entry; with a device folder it gets the `device` link real sysfs has for hardware ports.
    void AddTty(const std::string& name, const fs::path& deviceFolder = {}, const char* type = nullptr)
    {
        const fs::path tty = ClassTty() / name;
        fs::create_directories(tty);
        // Without a folder the entry gets no link, like a tty that has no hardware behind it.
        if (!deviceFolder.empty()) {
            fs::create_directories(deviceFolder);
            // A relative link target is resolved from the folder holding the link, hence tty as
            // the base: for ttyS1 on the platform folder it becomes
            // ../../../devices/platform/ttyS1.
            fs::create_directory_symlink(fs::relative(deviceFolder, tty), tty / "device");
        }
        if (type)
            std::ofstream(tty / "type") << type << "\n";
    }

    // A USB device on the bus with its attribute files.
    fs::path AddUsbDevice(const std::string& busPort, const UsbAttributes& attributes)
    {
        // The attribute files lie in this folder, while a tty's device link points one or two
        // levels below it, so the ids are found only by going up from the link's target.
        const fs::path device = m_root / "devices" / "pci0000:00" / "usb1" / busPort;
        fs::create_directories(device);
        const std::pair<const char*, std::string> files[] = {{"idVendor", attributes.vendor},
                                                             {"idProduct", attributes.product},
                                                             {"product", attributes.productName},
                                                             {"serial", attributes.serial}};
        for (const auto& [file, text] : files) {
            // The temporary stream is closed at the end of the statement, so the file is complete
            // before the tree is listed.
            if (!text.empty())
                std::ofstream(device / file) << text << "\n";
        }
        return device;
    }

    void AddStableId(const std::string& link, const std::string& ttyName)
    {
        // From the by-id folder this leads to the root of the tree, where no such file is created.
        // The link dangles, so the port has to be matched by the name in the link, not by opening
        // its target.
        fs::create_symlink(fs::path("../..") / ttyName, ById() / link);
    }

    fs::path m_root;
};

TEST_F(DeviceSerialListTest, DescribesEachPortFromWhatSysfsTells)
{
    struct Case {
        const char* what;
        const char* tty;
        UsbAttributes usb;     // no vendor: a platform UART
        bool acm;              // the tty's device is the interface itself, not a port below it
        const char* byId;      // by-id link name, or null
        const char* entry;
        const char* serial;
    };
    // The entry text drops the parts that are absent: no name leaves only the ids in brackets, no
    // serial leaves out the comma. Without a product id even the known name CP2102 is left out and
    // the bare path remains.
    const Case cases[] = {
        {"adapter without serial", "ttyUSB0", {"1a86", "7523", "USB Serial", ""}, false,
         "usb-1a86_USB_Serial-if00-port0", "/dev/ttyUSB0 \u2014 USB Serial (1a86:7523)", ""},
        {"adapter with serial", "ttyUSB1", {"0403", "6001", "FT232R USB UART", "A50285BI"}, false,
         "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0",
         "/dev/ttyUSB1 \u2014 FT232R USB UART (0403:6001, A50285BI)", "A50285BI"},
        {"ACM device", "ttyACM0", {"2e8a", "000a", "Pico", "E66058388B6A2F2C"}, true,
         "usb-Raspberry_Pi_Pico_E66058388B6A2F2C-if00", "/dev/ttyACM0 \u2014 Pico (2e8a:000a, E66058388B6A2F2C)",
         "E66058388B6A2F2C"},
        {"no product name, no serial, no by-id", "ttyUSB2", {"10c4", "ea60", "", ""}, false, nullptr,
         "/dev/ttyUSB2 \u2014 (10c4:ea60)", ""},
        {"vendor without product id is no USB device", "ttyUSB3", {"10c4", "", "CP2102", ""}, false, nullptr,
         "/dev/ttyUSB3", ""},
        {"platform UART", "ttyS1", {}, false, nullptr, "/dev/ttyS1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an empty tree, as exactly one port is expected. TearDown has to come
        // first, because SetUp overwrites m_root and the old folder would stay behind.
        TearDown();
        SetUp();
        fs::path ttyDevice;
        if (c.usb.vendor.empty()) {
            ttyDevice = m_root / "devices" / "platform" / "serial8250" / c.tty;
        } else {
            const fs::path usbDevice = AddUsbDevice("1-1", c.usb);
            // An ACM port links to the interface folder, one level below the USB device; an
            // adapter's port has its own folder inside the interface, two levels below.
            ttyDevice = c.acm ? usbDevice / "1-1:1.0" : usbDevice / "1-1:1.0" / c.tty;
        }
        // Only the platform UART gets a type file; the USB ports must be listed without one.
        AddTty(c.tty, ttyDevice, c.usb.vendor.empty() ? "4" : nullptr);
        if (c.byId)
            AddStableId(c.byId, c.tty);

        const std::vector<SerialPortInfo> ports = List();
        // Stops the test here on a wrong count, since ports[0] is read next.
        ASSERT_EQ(ports.size(), 1u);
        EXPECT_EQ(ports[0].device, std::string("/dev/") + c.tty);
        EXPECT_EQ(PortEntryText(ports[0]), c.entry);
        EXPECT_EQ(ports[0].serialNumber, c.serial);
        // The stable id is the full path of the link, not its bare name, and is empty when no link
        // names the port.
        EXPECT_EQ(ports[0].stableId, c.byId ? (ById() / c.byId).string() : "");
    }
}

TEST_F(DeviceSerialListTest, ListsPortsOnADeviceWithAUartInNameOrder)
{
    const fs::path platform = m_root / "devices" / "platform";
    AddTty("tty0");
    AddTty("ptmx");
    AddTty("ttyS0", platform / "ttyS0", "0"); // registered line without a UART
    AddTty("ttyS1", platform / "ttyS1", "4");
    AddTty("ttyS2", platform / "ttyS2");      // type unreadable: not shown
    AddTty("ttyS3", {}, "4");                 // no device behind it
    // The USB and ACM names have no type file either, yet they are listed, unlike ttyS2. They are
    // added out of order so that the sorting shows.
    AddTty("ttyUSB10", platform / "ttyUSB10");
    AddTty("ttyUSB2", platform / "ttyUSB2");
    AddTty("ttyACM0", platform / "ttyACM0");

    std::vector<std::string> devices;
    for (const SerialPortInfo& port : List())
        devices.push_back(port.device);
    // Numbers in names compare by value: as plain text, ttyUSB10 would come before ttyUSB2.
    const std::vector<std::string> expected = {"/dev/ttyACM0", "/dev/ttyS1", "/dev/ttyUSB2", "/dev/ttyUSB10"};
    EXPECT_EQ(devices, expected);
}

TEST_F(DeviceSerialListTest, MissingTreeGivesNoPorts)
{
    // Neither folder exists. The answer must be an empty list; an exception from walking a missing
    // folder would fail the test.
    EXPECT_TRUE(ListSerialPortsIn((m_root / "absent").string(), (m_root / "absent-by-id").string()).empty());
}

} // namespace
