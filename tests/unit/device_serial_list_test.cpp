// The port list from sysfs, on a made-up /sys/class/tty tree.
#include "device/SerialPortList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class DeviceSerialListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/touchtuner-tty-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
    }
    void TearDown() override { fs::remove_all(m_root); }

    // A tty entry; with a device it gets the `device` link real sysfs has for hardware ports.
    void AddTty(const std::string& name, bool withDevice, const char* type = nullptr)
    {
        const fs::path tty = m_root / name;
        fs::create_directories(tty);
        if (withDevice) {
            fs::create_directories(m_root / "devices" / name);
            fs::create_directory_symlink(m_root / "devices" / name, tty / "device");
        }
        if (type)
            std::ofstream(tty / "type") << type << "\n";
    }

    fs::path m_root;
};

TEST_F(DeviceSerialListTest, ListsPortsOnADeviceWithAUartInNameOrder)
{
    AddTty("tty0", false);
    AddTty("ptmx", false);
    AddTty("ttyS0", true, "0");  // registered line without a UART
    AddTty("ttyS1", true, "4");
    AddTty("ttyS2", true);       // type unreadable: not shown
    AddTty("ttyS3", false, "4"); // no device behind it
    AddTty("ttyUSB10", true);
    AddTty("ttyUSB2", true);
    AddTty("ttyACM0", true);

    const std::vector<std::string> expected = {"/dev/ttyACM0", "/dev/ttyS1", "/dev/ttyUSB2",
                                               "/dev/ttyUSB10"};
    EXPECT_EQ(ListSerialPortsIn(m_root.string()), expected);
}

TEST_F(DeviceSerialListTest, MissingTreeGivesNoPorts)
{
    EXPECT_TRUE(ListSerialPortsIn((m_root / "absent").string()).empty());
}

} // namespace
