#pragma once
// The serial link: opens one serial port exclusively, writes whole frames and
// runs a reader thread that hands received bytes on in chunks of at most 100 bytes.
#include "device/SerialFrame.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace serialos {
struct Port;
}

class SerialPort {
public:
    static constexpr size_t kChunkSize = 100;
    static constexpr int kIdlePauseMs = 10;
    static constexpr int kSettlePauseMs = 3;

    // Receives each chunk on the reader thread.
    using ChunkReceiver = std::function<void(const uint8_t* data, size_t size)>;
    // Told once, on the reader thread, when the port hangs up (adapter unplugged); the reader ends.
    using LostReceiver = std::function<void()>;

    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Exclusive open, raw, the given framing, any baud rate the driver takes, RTS on, purged.
    // A refused port or rate leaves nothing open.
    bool Open(const std::string& device, int baud, char parity, int dataBits, int stopBits);
    void Close();
    bool IsOpen() const;

    uint32_t BytesWaiting();
    bool Write(const uint8_t* data, size_t size);
    // Drops what was received and not yet read (bytes the board sent before a switch).
    void PurgeInput();

    void SetReceivers(ChunkReceiver onChunk, LostReceiver onLost);
    // False while a reader runs.
    bool StartReader();
    // Stops and joins the reader; true.
    bool StopReader();
    bool ReaderRunning() const;

private:
    void ReaderThread();
    // Reads the count bytes waiting and hands them on in chunks; false when the port hung up.
    bool ReadWaiting(uint32_t count, const ChunkReceiver& onChunk);

    mutable std::mutex m_lock;
    serialos::Port* m_portHandle = nullptr;
    std::thread m_readerThread;
    std::atomic<bool> m_readerStopRequested{false};
    // True from StartReader until the thread ends, by a stop or by a hang-up.
    std::atomic<bool> m_readerActive{false};
    ChunkReceiver m_onChunk;
    LostReceiver m_onLost;
};
