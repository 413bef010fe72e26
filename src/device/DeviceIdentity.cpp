/*
 * Reduces serial ports and bridges to one identity form and compares two of them by the strongest
 * evidence the lost one has.
 */
#include "device/DeviceIdentity.h"

#include "device/BridgeList.h"

#include <cstdio>

DeviceIdentity IdentityOf(const SerialPortInfo& port)
{
    return {port.device, port.usbId, port.serialNumber, port.stableId};
}

DeviceIdentity IdentityOf(const HidDeviceInfo& bridge)
{
    char usbId[16];
    // Two 16-bit IDs of four hex digits, a colon and the terminator take 10 of the 16 bytes.
    std::snprintf(usbId, sizeof usbId, "%04x:%04x", bridge.vendorId, bridge.productId);
    return {BridgeName(bridge), usbId, bridge.serialNumber, ""};
}

bool SameDevice(const DeviceIdentity& lost, const DeviceIdentity& present)
{
    if (!lost.serialNumber.empty()) {
        if (lost.serialNumber != present.serialNumber || lost.usbId != present.usbId)
            return false;
        // A by-id name missing on either side does not count against the match; bridges never
        // carry one.
        return lost.stableId.empty() || present.stableId.empty() || lost.stableId == present.stableId;
    }
    if (!lost.stableId.empty())
        return lost.stableId == present.stableId;
    return lost.device == present.device;
}

DeviceIdentity PortIdentity(const std::vector<SerialPortInfo>& ports, const std::string& device)
{
    for (const SerialPortInfo& port : ports) {
        if (port.device == device)
            return IdentityOf(port);
    }
    return {device, "", "", ""};
}
