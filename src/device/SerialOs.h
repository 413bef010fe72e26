#pragma once
// The operating system's serial-port calls behind SerialPort, one implementation file per OS.
// A port is an opaque handle that each OS file defines around its own (a descriptor, a HANDLE).
#include <cstddef>
#include <cstdint>
#include <string>

namespace serialos {

struct Port;

struct PortSettings {
    int baud = 115200;
    char parity = 'N';
    int dataBits = 8;
    int stopBits = 1;
};

// Opens the device exclusively and applies the settings (raw bytes, RTS on, both queues purged).
// Returns the port, or nullptr with nothing left open when the device or a setting is refused.
Port* OpenPort(const std::string& device, const PortSettings& settings);
void ClosePort(Port* port);

// Bytes received and not yet read; 0 when the query fails.
uint32_t BytesWaiting(Port* port);

// Reads what is waiting, at most size bytes, without blocking. Returns the count, 0 when nothing
// is waiting, < 0 when the port has hung up.
long ReadAvailable(Port* port, uint8_t* data, size_t size);

// Drops the bytes received and not yet read.
void PurgeInput(Port* port);

// Writes every byte, waiting while the output queue is full; false on error or a stalled line.
bool WriteAll(Port* port, const uint8_t* data, size_t size);

enum class WaitResult { Readable, TimedOut, HungUp };
// Waits up to timeoutMs for received bytes.
WaitResult WaitReadable(Port* port, int timeoutMs);

} // namespace serialos
