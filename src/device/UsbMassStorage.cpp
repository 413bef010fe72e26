#include "device/UsbMassStorage.h"

#include "device/BridgeList.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using Report = std::array<uint8_t, UsbMassStorage::kReportSize>;

constexpr uint8_t kDirectionRead = 1;
constexpr uint8_t kDirectionWrite = 2;
constexpr uint8_t kCommandBlockLength = 12;

// The command report: a 12-byte command block behind the report ID. The argument travels
// big-endian, the address and the auxiliary word little-endian, as the bridge firmware reads them.
Report BuildCommandReport(uint8_t direction, uint8_t opcode, uint16_t argument, uint32_t address,
                          uint16_t length, uint8_t auxByte, uint32_t auxWord)
{
    Report report{};
    report[0] = 0;
    report[1] = direction;
    report[2] = static_cast<uint8_t>(length & 0xFF);
    report[3] = kCommandBlockLength;
    report[4] = opcode;
    report[5] = static_cast<uint8_t>(argument >> 8);
    report[6] = static_cast<uint8_t>(argument & 0xFF);
    for (int i = 0; i < 4; ++i)
        report[7 + i] = static_cast<uint8_t>(address >> (8 * i));
    report[11] = static_cast<uint8_t>(length & 0xFF);
    report[20] = auxByte;
    for (int i = 0; i < 4; ++i)
        report[21 + i] = static_cast<uint8_t>(auxWord >> (8 * i));
    return report;
}

size_t PayloadSize(uint16_t length)
{
    return std::min<size_t>(length, UsbMassStorage::kMaxPayload);
}

} // namespace

UsbMassStorage::UsbMassStorage(std::shared_ptr<HidBackend> backend)
    : m_backend(std::move(backend))
{
}

UsbMassStorage::~UsbMassStorage()
{
    Close();
}

void UsbMassStorage::SetBackend(std::shared_ptr<HidBackend> backend)
{
    std::lock_guard<std::mutex> lock(m_exchangeLock);
    CloseLocked();
    m_backend = std::move(backend);
}

void UsbMassStorage::SelectBridge(const std::string& serialOrPath)
{
    std::lock_guard<std::mutex> lock(m_exchangeLock);
    m_bridgeChoice = serialOrPath;
}

std::string UsbMassStorage::BridgeChoice() const
{
    std::lock_guard<std::mutex> lock(m_exchangeLock);
    return m_bridgeChoice;
}

std::vector<HidDeviceInfo> UsbMassStorage::Bridges()
{
    std::lock_guard<std::mutex> lock(m_exchangeLock);
    return m_backend ? ListBridges(*m_backend) : std::vector<HidDeviceInfo>{};
}

bool UsbMassStorage::Open()
{
    std::lock_guard<std::mutex> lock(m_exchangeLock);
    return OpenLocked();
}

void UsbMassStorage::Close()
{
    std::lock_guard<std::mutex> lock(m_exchangeLock);
    CloseLocked();
}

bool UsbMassStorage::OpenLocked()
{
    CloseLocked();
    if (!m_backend)
        return false;
    // The first selected bridge in enumeration order that opens wins. Other devices are matched by
    // the IDs the enumeration reports, so they are never opened at all.
    for (const HidDeviceInfo& info : ListBridges(*m_backend)) {
        if (!BridgeMatches(info, m_bridgeChoice))
            continue;
        m_device = m_backend->OpenPath(info.path);
        if (m_device)
            return true;
    }
    return false;
}

void UsbMassStorage::CloseLocked()
{
    m_device.reset();
}

bool UsbMassStorage::WriteReport(uint8_t* report)
{
    if (!m_device)
        return false;
    report[0] = 0;
    // A short write is not detected: the bridge takes what arrives, as it always has.
    return m_device->Write(report, kReportSize) >= 0;
}

void UsbMassStorage::DiscardLateReplies()
{
    // A reply that came after its exchange gave up still waits in the input queue; it must never
    // be taken for the answer to the next command. Bounded, so a chattering device cannot hold us.
    uint8_t late[kReportSize];
    for (int i = 0; i < kMaxLateReplies && m_device->Read(late, kReportSize - 1, 0) > 0; ++i) {
    }
}

ReadResult UsbMassStorage::ReadReport(uint8_t* report)
{
    if (!m_device)
        return ReadResult::Gone;
    // The reply lands behind the report-ID byte, so bytes 1..64 are the bridge's bytes 0..63.
    const int read = m_device->Read(report + 1, kReportSize - 1, kReportTimeoutMs);
    if (read > 0)
        return ReadResult::Data;
    return read == 0 ? ReadResult::TimedOut : ReadResult::Gone;
}

bool UsbMassStorage::ReadCommand(uint8_t opcode, uint16_t argument, uint32_t address,
                                 uint16_t length, uint8_t* data, uint8_t auxByte, uint32_t auxWord)
{
    return ReadCommandResult(opcode, argument, address, length, data, auxByte, auxWord) == ReadResult::Data;
}

ReadResult UsbMassStorage::ReadCommandResult(uint8_t opcode, uint16_t argument, uint32_t address,
                                             uint16_t length, uint8_t* data, uint8_t auxByte,
                                             uint32_t auxWord)
{
    std::lock_guard<std::mutex> lock(m_exchangeLock);
    if (!m_device)
        return ReadResult::Gone;
    DiscardLateReplies();
    Report report = BuildCommandReport(kDirectionRead, opcode, argument, address, length, auxByte,
                                       auxWord);
    // hidapi refuses a write only when the device is gone.
    if (!WriteReport(report.data()))
        return ReadResult::Gone;
    const ReadResult result = ReadReport(report.data());
    if (result != ReadResult::Data)
        return result;
    const size_t n = PayloadSize(length);
    std::copy_n(report.begin() + 1, n, data);
    return ReadResult::Data;
}

bool UsbMassStorage::WriteCommand(uint8_t opcode, uint16_t argument, uint32_t address,
                                  uint16_t length, const uint8_t* data, uint8_t auxByte,
                                  uint32_t auxWord)
{
    std::lock_guard<std::mutex> lock(m_exchangeLock);
    // Every host-to-device command binds afresh, so a bridge plugged in again is picked up here.
    if (!OpenLocked())
        return false;
    Report report = BuildCommandReport(kDirectionWrite, opcode, argument, address, length, auxByte,
                                       auxWord);
    if (!WriteReport(report.data()))
        return false;
    // The data report reuses the command report: only bytes 1..n change.
    const size_t n = PayloadSize(length);
    std::copy_n(data, n, report.begin() + 1);
    return WriteReport(report.data());
}
