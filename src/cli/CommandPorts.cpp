// ports: where a board may be attached. Listing opens no device.
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/Connection.h"
#include "device/SerialPort.h"
#include "device/UsbMassStorage.h"
#include "sim/SimHidBackend.h"

ExitCode RunPorts(const CliOptions& options, Reporter& reporter)
{
    std::string text;
    std::shared_ptr<HidBackend> hid;
    if (options.link.kind == LinkKind::Sim) {
        hid = std::make_shared<SimHidBackend>(MakeSimBoard(options.link.faults));
    } else {
        std::vector<std::string> serialPorts;
        SerialPort::EnumeratePorts(serialPorts);
        for (const std::string& port : serialPorts)
            text += "serial " + port + "\n";
        hid = MakeSystemHidBackend();
    }
    for (const HidDeviceInfo& device : hid->Enumerate()) {
        if (device.vendorId == UsbMassStorage::kBridgeVendorId && device.productId == UsbMassStorage::kBridgeProductId)
            text += "usb " + device.path + "\n";
    }
    return PrintText(text, reporter);
}
