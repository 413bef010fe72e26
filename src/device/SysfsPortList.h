#pragma once
// The Linux port list read from a sysfs tree given by its folders, so tests can hand in a made-up one.
#include "device/SerialPortList.h"

// The ttys under sysClassTty (normally /sys/class/tty) that sit on a device, ttyS* only where a UART
// answers (type not 0), with what the USB device above them tells; stable ids are looked up in
// serialById (normally /dev/serial/by-id). Reads attributes and links only.
std::vector<SerialPortInfo> ListSerialPortsIn(const std::string& sysClassTty, const std::string& serialById);
