#pragma once
// Test-side views of the simulated board's two faces, written from the report and frame layouts
// so that a wrong byte on either side shows up.
#include "sim/SimBoard.h"
#include "sim/SimHidBackend.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace simtest {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kDeviceToHost = 1;
constexpr uint8_t kHostToDevice = 2;
constexpr uint32_t kBlock = 0x300E;

// A 65-byte command report: ID, direction, length, 12, opcode, argument big-endian, address
// little-endian, length again.
inline Bytes CommandReport(uint8_t direction, uint8_t opcode, uint16_t argument, uint32_t address,
                           uint8_t length) {
    Bytes report(65, 0);
    report[1] = direction;
    report[2] = length;
    report[3] = 12;
    report[4] = opcode;
    report[5] = static_cast<uint8_t>(argument >> 8);
    report[6] = static_cast<uint8_t>(argument);
    for (int i = 0; i < 4; ++i) report[7 + i] = static_cast<uint8_t>(address >> (8 * i));
    report[11] = length;
    return report;
}

// A board behind the HID seam with a clock that only moves when the device waits.
struct HidRig {
    explicit HidRig(SimHidBackend::Options options = {})
        : board(std::make_shared<SimBoard>(7)), backend(board, options) {
        backend.SetClock([this] { return nowMs; });
        backend.SetSleeper([this](int ms) { nowMs += static_cast<uint64_t>(ms); });
        device = backend.OpenPath(SimHidBackend::kBridgePath);
    }

    // A host-to-device exchange: the command report, then the same buffer with the payload over
    // bytes 1..n. False when a write fails.
    bool Send(uint8_t opcode, uint16_t argument, uint32_t address, const Bytes& payload) {
        Bytes report = CommandReport(kHostToDevice, opcode, argument, address,
                                     static_cast<uint8_t>(payload.size()));
        if (device->Write(report.data(), report.size()) != 65) return false;
        std::copy(payload.begin(), payload.end(), report.begin() + 1);
        return device->Write(report.data(), report.size()) == 65;
    }

    // A device-to-host exchange; returns what Read returned, the reply's first length bytes in reply.
    int Ask(uint8_t opcode, uint32_t address, uint8_t length, Bytes& reply, int timeoutMs = 100) {
        Bytes report = CommandReport(kDeviceToHost, opcode, 0, address, length);
        if (device->Write(report.data(), report.size()) != 65) return -1;
        uint8_t response[64] = {};
        const int got = device->Read(response, sizeof response, timeoutMs);
        reply.assign(response, response + std::min<size_t>(length, sizeof response));
        return got;
    }

    std::shared_ptr<SimBoard> board;
    SimHidBackend backend;
    std::unique_ptr<HidDevice> device;
    uint64_t nowMs = 1000;
};

// One board-to-host frame as a strict reader sees it.
struct Frame {
    uint8_t type = 0;
    uint16_t word1 = 0;
    int16_t word2 = 0;  // signed: the sample of a sample frame
    uint16_t word3 = 0;
};

// Takes 55 56 frames of type 6 (6 bytes, length byte 6) and 5 or 7 (10 bytes, length byte 10);
// every other byte counts as stray. A frame cut off at the end counts as stray too.
inline std::vector<Frame> DecodeFrames(const Bytes& bytes, size_t* stray = nullptr) {
    std::vector<Frame> frames;
    size_t strayCount = 0;
    size_t at = 0;
    auto word = [&](size_t i) { return static_cast<uint16_t>(bytes[at + i] | bytes[at + i + 1] << 8); };
    while (at < bytes.size()) {
        const size_t left = bytes.size() - at;
        size_t size = 0;
        if (left >= 4 && bytes[at] == 0x55 && bytes[at + 1] == 0x56) {
            const uint8_t type = bytes[at + 3];
            size = type == 6 ? 6 : (type == 5 || type == 7) ? 10 : 0;
            if (size != 0 && (bytes[at + 2] != size || left < size)) size = 0;
        }
        if (size == 0) {
            ++strayCount;
            ++at;
            continue;
        }
        Frame frame;
        frame.type = bytes[at + 3];
        frame.word1 = word(4);
        if (size == 10) {
            frame.word2 = static_cast<int16_t>(word(6));
            frame.word3 = word(8);
        }
        frames.push_back(frame);
        at += size;
    }
    if (stray) *stray = strayCount;
    return frames;
}

inline Bytes Join(const std::vector<Bytes>& writes) {
    Bytes all;
    for (const Bytes& w : writes) all.insert(all.end(), w.begin(), w.end());
    return all;
}

inline bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace simtest
