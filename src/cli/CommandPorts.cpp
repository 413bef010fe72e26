// ports: where a board may be attached. Listing opens no device.
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/Connection.h"
#include "cli/PortsFormat.h"
#include "device/BridgeList.h"

ExitCode RunPorts(const CliOptions& options, Reporter& reporter)
{
    std::vector<SerialPortInfo> serialPorts;
    std::shared_ptr<HidBackend> hid;
    // A simulated link lists only its own HID devices: serialPorts stays empty and the system's
    // ports are not queried.
    if (options.link.kind == LinkKind::Sim) {
        hid = MakeSimHidLink(options.link);
    } else {
        serialPorts = ListSerialPorts();
        hid = MakeSystemHidBackend();
    }
    // Both backends go through the same bridge listing, so simulated and real devices are printed
    // alike.
    const std::vector<HidDeviceInfo> bridges = ListBridges(*hid);
    return PrintText(options.json ? FormatPortsJson(serialPorts, bridges) : FormatPortsText(serialPorts, bridges),
                     reporter);
}
