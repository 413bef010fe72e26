/*
 * Builds two renderings of the same two lists, serial ports first and bridges second, each in the
 * order given. The text puts one entry on a line, its first word telling the two kinds apart. The
 * JSON passes its values through JsonText, which alone decides on quoting, escaping and null.
 */
#include "cli/PortsFormat.h"

#include "device/BridgeList.h"

#include <cstdio>

namespace {

// A JSON string, or null for an empty text. Control bytes are escaped; other bytes pass as they are.
std::string JsonText(const std::string& text)
{
    if (text.empty())
        return "null";
    std::string json = "\"";
    for (const char c : text) {
        // Plain char may be signed; UTF-8 bytes from 0x80 up would then compare below 0x20 and be
        // escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

} // namespace

std::string FormatPortsText(const std::vector<SerialPortInfo>& ports, const std::vector<HidDeviceInfo>& bridges)
{
    std::string text;
    for (const SerialPortInfo& port : ports)
        text += "serial " + PortEntryText(port) + "\n";
    for (const HidDeviceInfo& bridge : bridges)
        text += "usb " + bridge.path + (bridge.serialNumber.empty() ? "" : " \u2014 " + bridge.serialNumber) + "\n";
    return text;
}

std::string FormatPortsJson(const std::vector<SerialPortInfo>& ports, const std::vector<HidDeviceInfo>& bridges)
{
    std::string json = "{\"serial\":[";
    for (size_t i = 0; i < ports.size(); ++i) {
        const SerialPortInfo& port = ports[i];
        // The comma goes before every entry but the first, so none trails; std::string is there
        // because two character pointers cannot be added.
        json += std::string(i > 0 ? "," : "") + "{\"device\":" + JsonText(port.device) +
                ",\"description\":" + JsonText(PortDescription(port)) + ",\"product\":" + JsonText(port.product) +
                ",\"usb_id\":" + JsonText(port.usbId) + ",\"serial_number\":" + JsonText(port.serialNumber) +
                ",\"by_id\":" + JsonText(port.stableId) + "}";
    }
    json += "],\"usb\":[";
    for (size_t i = 0; i < bridges.size(); ++i) {
        const HidDeviceInfo& bridge = bridges[i];
        json += std::string(i > 0 ? "," : "") + "{\"path\":" + JsonText(bridge.path) +
                ",\"serial_number\":" + JsonText(bridge.serialNumber) + ",\"name\":" + JsonText(BridgeName(bridge)) +
                "}";
    }
    // Both arrays are present even when empty: {"serial":[],"usb":[]}.
    return json + "]}\n";
}
