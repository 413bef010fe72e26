#include "device/SerialPort.h"

#include "device/SerialOs.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

SerialPort::SerialPort() = default;

SerialPort::~SerialPort()
{
    Close();
}

bool SerialPort::Open(const std::string& device, int baud, char parity, int dataBits, int stopBits)
{
    Close();
    std::lock_guard<std::mutex> lock(m_lock);
    m_portHandle = serialos::OpenPort(device, {baud, parity, dataBits, stopBits});
    return m_portHandle != nullptr;
}

void SerialPort::Close()
{
    // The reader polls the handle outside the lock, so it must be gone before the handle is.
    StopReader();
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_portHandle) {
        serialos::ClosePort(m_portHandle);
        m_portHandle = nullptr;
    }
}

bool SerialPort::IsOpen() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_portHandle != nullptr;
}

uint32_t SerialPort::BytesWaiting()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_portHandle ? serialos::BytesWaiting(m_portHandle) : 0;
}

bool SerialPort::Write(const uint8_t* data, size_t size)
{
    // One lock over the whole buffer: a frame never interleaves with a read.
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_portHandle)
        return false;
    return serialos::WriteAll(m_portHandle, data, size);
}

void SerialPort::PurgeInput()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_portHandle)
        serialos::PurgeInput(m_portHandle);
}

void SerialPort::SetReceivers(ChunkReceiver onChunk, LostReceiver onLost)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_onChunk = std::move(onChunk);
    m_onLost = std::move(onLost);
}

bool SerialPort::StartReader()
{
    if (m_readerActive)
        return false;
    // A reader that ended by itself on a hang-up is collected here.
    if (m_readerThread.joinable())
        m_readerThread.join();
    if (!IsOpen())
        return false;

    m_readerStopRequested = false;
    m_readerActive = true;
    try {
        m_readerThread = std::thread(&SerialPort::ReaderThread, this);
    } catch (const std::system_error&) {
        m_readerActive = false;
        return false;
    }
    return true;
}

bool SerialPort::StopReader()
{
    m_readerStopRequested = true;
    // A receiver that closes the port runs on the reader itself, which then ends on the flag.
    if (m_readerThread.joinable() && m_readerThread.get_id() != std::this_thread::get_id())
        m_readerThread.join();
    return true;
}

bool SerialPort::ReaderRunning() const
{
    return m_readerActive;
}

void SerialPort::ReaderThread()
{
    ChunkReceiver onChunk;
    LostReceiver onLost;
    serialos::Port* handle = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        onChunk = m_onChunk;
        onLost = m_onLost;
        handle = m_portHandle;
    }

    bool hungUp = false;
    while (!m_readerStopRequested && !hungUp) {
        const uint32_t waiting = BytesWaiting();
        if (waiting == 0) {
            hungUp = serialos::WaitReadable(handle, kIdlePauseMs) == serialos::WaitResult::HungUp;
            continue;
        }
        // Let a burst settle; bytes arriving meanwhile wait for the next cycle.
        std::this_thread::sleep_for(std::chrono::milliseconds(kSettlePauseMs));
        hungUp = !ReadWaiting(waiting, onChunk);
    }
    if (hungUp && onLost)
        onLost();
    m_readerActive = false;
}

bool SerialPort::ReadWaiting(uint32_t count, const ChunkReceiver& onChunk)
{
    uint8_t chunk[kChunkSize];
    size_t fill = 0;
    size_t remaining = count;
    bool hungUp = false;
    auto deliver = [&] {
        if (fill > 0 && onChunk)
            onChunk(chunk, fill);
        fill = 0;
    };

    while (remaining > 0) {
        long got = 0;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (!m_portHandle)
                break;
            got = serialos::ReadAvailable(m_portHandle, chunk + fill,
                                          std::min(remaining, kChunkSize - fill));
        }
        if (got < 0) {
            hungUp = true;
            break;
        }
        // Counted bytes that are gone (a purge in between) end the cycle.
        if (got == 0)
            break;
        fill += static_cast<size_t>(got);
        remaining -= static_cast<size_t>(got);
        if (fill == kChunkSize)
            deliver();
    }
    deliver();
    return !hungUp;
}
