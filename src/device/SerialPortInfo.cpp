/*
 * Turns a port's known USB facts into display text, and orders device names by walking both in
 * step, digit runs as numbers and other characters singly.
 */
#include "device/SerialPortList.h"

#include <algorithm>
#include <cctype>

std::string PortDescription(const SerialPortInfo& port)
{
    std::string details = port.usbId;
    if (!port.serialNumber.empty())
        details += (details.empty() ? "" : ", ") + port.serialNumber;
    std::string text = port.product;
    if (!details.empty())
        text += (text.empty() ? "(" : " (") + details + ")";
    return text;
}

std::string PortEntryText(const SerialPortInfo& port)
{
    const std::string description = PortDescription(port);
    return description.empty() ? port.device : port.device + " \u2014 " + description;
}

namespace {

bool IsDigit(char c)
{
    // isdigit is undefined for negative values, which non-ASCII bytes give where char is signed.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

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
            // An all-zero run is erased whole, so "000" becomes empty and ranks below "1".
            numA.erase(0, std::min(numA.find_first_not_of('0'), numA.size()));
            numB.erase(0, std::min(numB.find_first_not_of('0'), numB.size()));
            // With zeros stripped, the longer run is the larger number: 2 precedes 10, and no
            // conversion can overflow.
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
    // The name with less left sorts first; "COM1" and "COM01" both have nothing left, so neither
    // is less.
    return a.size() - i < b.size() - j;
}
