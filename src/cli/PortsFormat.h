#pragma once
// The output of `ports`: serial ports with their adapters' descriptions, and the HID bridges.
#include "device/HidBackend.h"
#include "device/SerialPortList.h"

#include <string>
#include <vector>

// "serial /dev/ttyUSB0 — USB Serial (1a86:7523)" and "usb /dev/hidraw3 — 3276345A3337", one per line.
std::string FormatPortsText(const std::vector<SerialPortInfo>& ports, const std::vector<HidDeviceInfo>& bridges);
// {"serial":[{"device":..,"description":..,"product":..,"usb_id":..,"serial_number":..,"by_id":..}],
//  "usb":[{"path":..,"serial_number":..,"name":..}]}; what is unknown is null.
std::string FormatPortsJson(const std::vector<SerialPortInfo>& ports, const std::vector<HidDeviceInfo>& bridges);
