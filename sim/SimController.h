#pragma once
// The touch controller behind the simulated HID bridge: what each command opcode does to the board
// and what a device-to-host command answers. The report layout around it is SimHidBackend's.
#include "sim/SimBoard.h"
#include "sim/SimSentLog.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class SimController {
public:
    // Opcodes of the controller's command set.
    static constexpr uint8_t kSetParameter = 0x60;
    static constexpr uint8_t kSetChannel = 0x61;
    static constexpr uint8_t kReadSample = 0x62;
    static constexpr uint8_t kGetChannel = 0x63;
    static constexpr uint8_t kEnterDebug = 0x64;
    static constexpr uint8_t kExitDebug = 0x65;
    static constexpr uint8_t kGetParameter = 0x66;
    static constexpr uint8_t kReadStatus = 0x47;
    static constexpr size_t kMaxPayload = 64;

    explicit SimController(std::shared_ptr<SimBoard> board) : m_board(std::move(board)) {}

    // Carries out a host-to-device command with its payload (at most 64 bytes are looked at; the
    // HID face hands over its whole data report). Unknown opcodes are ignored.
    void Execute(uint8_t opcode, uint16_t argument, uint32_t address, const uint8_t* payload,
                 size_t length);
    // The reply of a device-to-host command, length bytes (at most 64), sampled at timeMs. False for
    // an opcode the controller does not answer. A sample reply also tells its sample through
    // sample, when given, so the face can log it once the host has it.
    bool Answer(uint8_t opcode, uint32_t address, size_t length, uint64_t timeMs,
                std::vector<uint8_t>& reply, std::optional<SimSentSample>* sample = nullptr);

private:
    std::shared_ptr<SimBoard> m_board;
};
