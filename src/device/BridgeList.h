#pragma once
// The HID bridges among the machine's HID devices, and how a bridge is named when there are several.
#include "device/HidBackend.h"

#include <string>
#include <vector>

bool IsBridge(const HidDeviceInfo& device);
// The bridges present, in enumeration order; none is opened.
std::vector<HidDeviceInfo> ListBridges(HidBackend& backend);
// The bridge's serial number, or its path where it reports none.
std::string BridgeName(const HidDeviceInfo& bridge);
// An empty choice takes any bridge (the first found); else it names one by serial number or path.
bool BridgeMatches(const HidDeviceInfo& bridge, const std::string& choice);
