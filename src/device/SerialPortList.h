#pragma once
// The serial ports of a Linux machine, read from sysfs attributes alone.
#include <string>
#include <vector>

// The /dev paths of the ttys under sysClassTty (normally /sys/class/tty) that sit on a device:
// ttyS* only where a UART answers (type not 0). Sorted by name, numbers in numeric order.
std::vector<std::string> ListSerialPortsIn(const std::string& sysClassTty);
