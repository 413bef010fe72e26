/*
 * Picks the bridges out of an enumeration by their vendor and product ID pair, and gives each a
 * name that BridgeMatches accepts back as a choice.
 */
#include "device/BridgeList.h"

#include "device/UsbMassStorage.h"

bool IsBridge(const HidDeviceInfo& device)
{
    return device.vendorId == UsbMassStorage::kBridgeVendorId && device.productId == UsbMassStorage::kBridgeProductId;
}

std::vector<HidDeviceInfo> ListBridges(HidBackend& backend)
{
    std::vector<HidDeviceInfo> bridges;
    for (const HidDeviceInfo& device : backend.Enumerate()) {
        if (IsBridge(device))
            bridges.push_back(device);
    }
    return bridges;
}

std::string BridgeName(const HidDeviceInfo& bridge)
{
    return bridge.serialNumber.empty() ? bridge.path : bridge.serialNumber;
}

bool BridgeMatches(const HidDeviceInfo& bridge, const std::string& choice)
{
    // An empty choice has already matched, so a bridge without a serial number cannot match by its
    // blank one.
    return choice.empty() || choice == bridge.serialNumber || choice == bridge.path;
}
