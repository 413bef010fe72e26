#pragma once
// The HID bridge link: finds the bridge (0483:E75E) and carries one command exchange at a time,
// a 65-byte command report followed by one data report (host to device) or one response report
// (device to host).
#include "device/HidBackend.h"
#include "device/ReadResult.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class UsbMassStorage {
public:
    static constexpr uint16_t kBridgeVendorId = 0x0483;
    static constexpr uint16_t kBridgeProductId = 0xE75E;
    static constexpr size_t kReportSize = 65;
    static constexpr size_t kMaxPayload = 64;
    static constexpr int kReportTimeoutMs = 100;
    static constexpr int kMaxLateReplies = 32;

    explicit UsbMassStorage(std::shared_ptr<HidBackend> backend = MakeSystemHidBackend());
    virtual ~UsbMassStorage();
    UsbMassStorage(const UsbMassStorage&) = delete;
    UsbMassStorage& operator=(const UsbMassStorage&) = delete;

    // Replaces the OS seam (the demo and the tests put a simulated board behind it); unbinds.
    void SetBackend(std::shared_ptr<HidBackend> backend);

    // Which bridge discovery binds from now on: a serial number or a path; empty takes the first found.
    void SelectBridge(const std::string& serialOrPath);
    std::string BridgeChoice() const;
    // The bridges present, in enumeration order; opens none.
    std::vector<HidDeviceInfo> Bridges();

    // Discovery: binds to the first bridge in enumeration order that the selection names.
    bool Open();
    void Close();

    // One device-to-host exchange; copies min(length, 64) reply bytes into data.
    bool ReadCommand(uint8_t opcode, uint16_t argument, uint32_t address, uint16_t length,
                     uint8_t* data, uint8_t auxByte, uint32_t auxWord);
    // The same exchange, telling a bridge that is gone (unbound, or the device refused the transfer)
    // from one whose reply did not come in time.
    ReadResult ReadCommandResult(uint8_t opcode, uint16_t argument, uint32_t address, uint16_t length,
                                 uint8_t* data, uint8_t auxByte, uint32_t auxWord);
    // One host-to-device exchange, discovery first; sends min(length, 64) payload bytes.
    bool WriteCommand(uint8_t opcode, uint16_t argument, uint32_t address, uint16_t length,
                      const uint8_t* data, uint8_t auxByte, uint32_t auxWord);

private:
    bool OpenLocked();
    void CloseLocked();
    void DiscardLateReplies();
    bool WriteReport(uint8_t* report);
    ReadResult ReadReport(uint8_t* report);

    mutable std::mutex m_exchangeLock;
    std::shared_ptr<HidBackend> m_backend;
    std::unique_ptr<HidDevice> m_device;
    std::string m_bridgeChoice;
};
