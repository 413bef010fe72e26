#pragma once
// The simulated board behind the HID seam: one bridge (or two, each with its own board) to enumerate
// and open, whose device handle takes command and data reports and gives response reports as the
// controller would.
#include "device/HidBackend.h"
#include "sim/SimBoard.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class SimHidBackend : public HidBackend {
public:
    static constexpr uint16_t kBridgeVendorId = 0x0483;
    static constexpr uint16_t kBridgeProductId = 0xE75E;
    // A device of the same vendor that is not the bridge, for tests of the discovery.
    static constexpr uint16_t kOtherProductId = 0x1234;
    // How long after its command report a late reply becomes readable.
    static constexpr int kLateReplyMs = 150;

    static const char* const kBridgePath;
    static const char* const kOtherPath;
    static const char* const kSecondBridgePath;
    // The serial numbers the two bridges report.
    static const char* const kBridgeSerial;
    static const char* const kSecondBridgeSerial;

    // Milliseconds on the board's clock; the samples of ReadSample are taken at this time.
    using Clock = std::function<uint64_t()>;
    // Waits as a blocking read would; tests put a stepping clock behind it.
    using Sleeper = std::function<void(int ms)>;

    struct Options {
        bool listOtherDeviceFirst = false;  // enumerate 0483:1234 ahead of the bridge
        std::shared_ptr<SimBoard> secondBoard;  // when set, a second bridge after the first reaches it
    };

    explicit SimHidBackend(std::shared_ptr<SimBoard> board);
    SimHidBackend(std::shared_ptr<SimBoard> board, Options options);

    std::vector<HidDeviceInfo> Enumerate() override;
    // Only a bridge can be opened, and not while its board is unplugged.
    std::unique_ptr<HidDevice> OpenPath(const std::string& path) override;

    // Replace the real-time defaults (steady clock since construction, thread sleep); devices
    // already open follow the change.
    void SetClock(Clock clock);
    void SetSleeper(Sleeper sleeper);

    // The board, its controller, the clock and the sleeper, shared with every device opened.
    struct Context;

private:
    std::shared_ptr<Context> m_context;
    std::shared_ptr<Context> m_secondContext;  // null with one bridge
    Options m_options;
};
