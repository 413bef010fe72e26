#pragma once
// The serial ports of the machine, found without opening any device. One file per OS lists them
// (ListSerialPorts); the entry texts are shared.
#include <string>
#include <vector>

struct SerialPortInfo {
    std::string device;        // what the link opens and the settings store: /dev/ttyUSB0, COM3
    std::string product;       // the adapter's USB product name, empty when unknown
    std::string usbId;         // "1a86:7523" (vendor:product, lower-case hex) for a USB adapter
    std::string serialNumber;  // the adapter's USB serial number, empty when it has none
    std::string stableId;      // a name that outlives re-plugging (/dev/serial/by-id/...), or empty
};

// The machine's serial ports, sorted by device name with numbers in numeric order.
std::vector<SerialPortInfo> ListSerialPorts();

// What is known of the adapter: "USB Serial (1a86:7523)", "FT232R USB UART (0403:6001, A50285BI)";
// empty for a port with nothing known beyond its name.
std::string PortDescription(const SerialPortInfo& port);
// The port choice's entry: the device name, then " — " and the description where there is one.
std::string PortEntryText(const SerialPortInfo& port);

// ttyUSB2 before ttyUSB10: runs of digits compare by their value.
bool NaturalLess(const std::string& a, const std::string& b);
