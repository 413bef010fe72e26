#include "device/SysfsPortList.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// The first line of a sysfs attribute, empty when it is missing.
std::string ReadAttribute(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// The kernel registers every possible 8250 line as ttyS0..ttyS31; lines without a UART report
// type 0 and must not be offered.
bool HasUart(const fs::path& tty)
{
    std::ifstream typeFile(tty / "type");
    int type = 0;
    return static_cast<bool>(typeFile >> type) && type != 0;
}

// A USB-serial port hangs two levels below its USB device (port, interface), an ACM port one.
constexpr int kUsbDeviceLevels = 3;

// Fills the USB facts from the nearest folder above the tty's device that has idVendor/idProduct.
void ReadUsbDevice(const fs::path& ttyDevice, SerialPortInfo& port)
{
    std::error_code error;
    fs::path folder = fs::canonical(ttyDevice, error);
    for (int level = 0; !error && level < kUsbDeviceLevels && folder.has_relative_path(); ++level) {
        const std::string vendor = ReadAttribute(folder / "idVendor");
        const std::string product = ReadAttribute(folder / "idProduct");
        if (!vendor.empty() && !product.empty()) {
            port.usbId = vendor + ":" + product;
            port.product = ReadAttribute(folder / "product");
            port.serialNumber = ReadAttribute(folder / "serial");
            return;
        }
        folder = folder.parent_path();
    }
}

// tty name -> by-id link, from the links' targets alone.
std::map<std::string, std::string> StableIds(const std::string& serialById)
{
    std::map<std::string, std::string> ids;
    std::error_code error;
    for (fs::directory_iterator it(serialById, error), end; !error && it != end; it.increment(error)) {
        std::error_code notLink;
        const fs::path target = fs::read_symlink(it->path(), notLink);
        if (!notLink)
            ids.emplace(target.filename().string(), it->path().string());
    }
    return ids;
}

} // namespace

std::vector<SerialPortInfo> ListSerialPortsIn(const std::string& sysClassTty, const std::string& serialById)
{
    const std::map<std::string, std::string> stableIds = StableIds(serialById);
    std::vector<SerialPortInfo> ports;
    std::error_code error;
    for (fs::directory_iterator it(sysClassTty, error), end; !error && it != end; it.increment(error)) {
        const fs::path& tty = it->path();
        const std::string name = tty.filename().string();
        // Virtual consoles and pseudo-terminals have no device behind them.
        std::error_code missing;
        if (!fs::exists(tty / "device", missing))
            continue;
        if (name.rfind("ttyS", 0) == 0 && !HasUart(tty))
            continue;
        SerialPortInfo port;
        port.device = "/dev/" + name;
        ReadUsbDevice(tty / "device", port);
        const auto stable = stableIds.find(name);
        if (stable != stableIds.end())
            port.stableId = stable->second;
        ports.push_back(port);
    }
    std::sort(ports.begin(), ports.end(),
              [](const SerialPortInfo& a, const SerialPortInfo& b) { return NaturalLess(a.device, b.device); });
    return ports;
}

std::vector<SerialPortInfo> ListSerialPorts()
{
    return ListSerialPortsIn("/sys/class/tty", "/dev/serial/by-id");
}
