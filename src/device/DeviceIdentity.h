#pragma once
// What tells one device from another across a re-plug: a USB-serial adapter comes back under a new
// /dev/ttyUSB number, a bridge under a new path, but their USB serial numbers and by-id names stay.
#include "device/HidBackend.h"
#include "device/SerialPortList.h"

#include <string>
#include <vector>

struct DeviceIdentity {
    std::string device;        // what the program opens or chooses: a port's device name, a bridge's name
    std::string usbId;         // vendor:product, lower-case hex, where known
    std::string serialNumber;  // the USB serial number, empty when the device has none
    std::string stableId;      // a name that outlives re-plugging (a by-id link), empty when none
};

DeviceIdentity IdentityOf(const SerialPortInfo& port);
// The bridge's name (BridgeName) is what its choice and the link's selection use.
DeviceIdentity IdentityOf(const HidDeviceInfo& bridge);

// True when present is the device that was lost: the same USB serial number (and, where both have
// one, the same by-id name, which tells the ports of one multi-port adapter apart); else the same
// by-id name; else the same device name.
bool SameDevice(const DeviceIdentity& lost, const DeviceIdentity& present);

// The port the list names device; only the device name is known when it is not listed.
DeviceIdentity PortIdentity(const std::vector<SerialPortInfo>& ports, const std::string& device);
