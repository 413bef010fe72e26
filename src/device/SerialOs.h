#pragma once
// The operating system's serial-port calls behind SerialPort, one implementation file per OS.
// A port is an integer handle; -1 is no port.
#include <cstddef>
#include <cstdint>
#include <string>

namespace serialos {

struct PortSettings {
    int baud = 115200;
    char parity = 'N';
    int dataBits = 8;
    int stopBits = 1;
};

// Opens the device exclusively and applies the settings (raw bytes, RTS on, both queues purged).
// Returns the handle, or -1 with nothing left open when the device or a setting is refused.
int OpenPort(const std::string& device, const PortSettings& settings);
void ClosePort(int handle);

// Bytes received and not yet read; 0 when the query fails.
uint32_t BytesWaiting(int handle);

// Reads what is waiting, at most size bytes, without blocking. Returns the count, 0 when nothing
// is waiting, < 0 when the port has hung up.
long ReadAvailable(int handle, uint8_t* data, size_t size);

// Drops the bytes received and not yet read.
void PurgeInput(int handle);

// Writes every byte, waiting while the output queue is full; false on error or a stalled line.
bool WriteAll(int handle, const uint8_t* data, size_t size);

enum class WaitResult { Readable, TimedOut, HungUp };
// Waits up to timeoutMs for received bytes.
WaitResult WaitReadable(int handle, int timeoutMs);

} // namespace serialos
