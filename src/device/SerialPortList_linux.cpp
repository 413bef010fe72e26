#include "device/SerialPortList.h"

#include "device/SerialPort.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// The kernel registers every possible 8250 line as ttyS0..ttyS31; lines without a UART report
// type 0 and must not be offered.
bool HasUart(const fs::path& tty)
{
    std::ifstream typeFile(tty / "type");
    int type = 0;
    return static_cast<bool>(typeFile >> type) && type != 0;
}

bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// ttyUSB2 before ttyUSB10: runs of digits compare by their value.
bool NaturalLess(const std::string& a, const std::string& b)
{
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const size_t startA = i;
            const size_t startB = j;
            while (i < a.size() && IsDigit(a[i]))
                ++i;
            while (j < b.size() && IsDigit(b[j]))
                ++j;
            std::string numA = a.substr(startA, i - startA);
            std::string numB = b.substr(startB, j - startB);
            numA.erase(0, std::min(numA.find_first_not_of('0'), numA.size()));
            numB.erase(0, std::min(numB.find_first_not_of('0'), numB.size()));
            if (numA.size() != numB.size())
                return numA.size() < numB.size();
            if (numA != numB)
                return numA < numB;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

} // namespace

std::vector<std::string> ListSerialPortsIn(const std::string& sysClassTty)
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(sysClassTty, error), end; !error && it != end;
         it.increment(error)) {
        const fs::path& tty = it->path();
        const std::string name = tty.filename().string();
        // Virtual consoles and pseudo-terminals have no device behind them.
        std::error_code missing;
        if (!fs::exists(tty / "device", missing))
            continue;
        if (name.rfind("ttyS", 0) == 0 && !HasUart(tty))
            continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), NaturalLess);

    std::vector<std::string> paths;
    for (const std::string& name : names)
        paths.push_back("/dev/" + name);
    return paths;
}

void SerialPort::EnumeratePorts(std::vector<std::string>& ports)
{
    const std::vector<std::string> found = ListSerialPortsIn("/sys/class/tty");
    ports.insert(ports.end(), found.begin(), found.end());
}
