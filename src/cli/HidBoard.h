#pragma once
// A board behind the HID bridge, driven by the controller commands the window uses.
#include "cli/Board.h"
#include "device/UsbMassStorage.h"

#include <memory>
#include <string>

class HidBoard : public Board, private CommandLink {
public:
    // bridge: serial number or path of the bridge to bind; empty takes the first found.
    HidBoard(std::shared_ptr<HidBackend> backend, const std::string& bridge, Reporter& reporter);

    ExitCode ReadTable(BoardTable& table) override;
    ExitCode ApplyTable(const BoardTable& table) override;
    ExitCode Stream(const StreamRequest& request, SampleSink& sink) override;

private:
    bool DeviceRead(uint8_t opcode, uint16_t argument, uint32_t address, uint16_t length,
                    uint8_t* data, uint8_t auxByte, uint32_t auxWord) override;
    bool DeviceWrite(uint8_t opcode, uint16_t argument, uint32_t address, uint16_t length,
                     const uint8_t* data, uint8_t auxByte, uint32_t auxWord) override;

    // Finds the bridge and puts the controller into debug mode.
    ExitCode Enter();
    // ExitDebug, whatever happened before; a failure to leave turns a success into a device error.
    ExitCode Leave(ExitCode result);
    // GetChannel, with a warning when the board claims more channels than the table holds.
    ExitCode ReadChannels(BoardTable& table);
    ExitCode ReadInSession(BoardTable& table);
    // Refuses a table with more channels than the board reports before anything is written.
    ExitCode ApplyInSession(const BoardTable& table);
    ExitCode StreamInSession(const StreamRequest& request, SampleSink& sink);

    UsbMassStorage m_link;
    std::string m_bridge;
    Reporter& m_reporter;
    TouchController m_controller;
};
