/*
 * Plays the HID bridge in memory: it lists devices, opens handles and passes their reports to the
 * simulated controller. A host-to-device command takes two writes, first the command and then its
 * data, and is carried out on the second. A device-to-host command takes one write, which prepares
 * a reply that a later Read collects once it is due. Handles on the same path share one Context
 * with its board, clock and sleeper, while the pending command and the reply belong to each
 * handle.
 */
#include "sim/SimHidBackend.h"

#include "sim/SimController.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

const char* const SimHidBackend::kBridgePath = "sim:bridge";
const char* const SimHidBackend::kOtherPath = "sim:other";
const char* const SimHidBackend::kSecondBridgePath = "sim:bridge2";
const char* const SimHidBackend::kBridgeSerial = "SIM0001";
const char* const SimHidBackend::kSecondBridgeSerial = "SIM0002";

// What the handles of one board share. They hold it through a shared pointer, so it outlives the
// backend if a handle is still open.
struct SimHidBackend::Context {
    // The board member is declared before the controller and so is initialised first, by copy,
    // while b still holds the pointer that is then moved.
    explicit Context(std::shared_ptr<SimBoard> b) : board(b), controller(std::move(b)) {}

    // The clock runs with the mutex held, so it must not call back into SetClock or SetSleeper.
    uint64_t Now() {
        std::lock_guard<std::mutex> lock(mutex);
        return clock();
    }
    void Sleep(int ms) {
        Sleeper copy;
        {
            // The sleeper is copied and then called without the lock, so a long sleep does not
            // hold up Now or a change of clock.
            std::lock_guard<std::mutex> lock(mutex);
            copy = sleeper;
        }
        if (ms > 0) copy(ms);
    }

    std::shared_ptr<SimBoard> board;
    SimController controller;
    std::mutex mutex;  // guards clock and sleeper
    Clock clock;
    Sleeper sleeper;
};

namespace {

// Report layout: [0] report ID, [1] direction, [2] length, [3] block length, [4] opcode,
// [5..6] argument big-endian, [7..10] address little-endian, [11] length again.
constexpr size_t kReportSize = 65;
// One byte less than a written report, since a response carries no report ID.
constexpr size_t kResponseSize = 64;
constexpr uint8_t kDeviceToHost = 1;
constexpr uint8_t kHostToDevice = 2;
constexpr uint8_t kBlockLength = 12;

struct Command {
    uint8_t opcode = 0;
    uint16_t argument = 0;
    uint32_t address = 0;
    uint8_t length = 0;
};

// One open handle. Its lock is held through the whole of Write and Read, sleeps included, so a
// Write from another thread waits until a running Read has ended.
class SimHidDevice : public HidDevice {
public:
    // The generation is read through m_context because the parameter has already been moved from;
    // this needs m_context to stay declared before m_generation.
    SimHidDevice(std::shared_ptr<SimHidBackend::Context> context)
        : m_context(std::move(context)), m_generation(m_context->board->Faults().PlugGeneration()) {}

    int Write(const uint8_t* report, size_t size) override {
        std::lock_guard<std::mutex> lock(m_lock);
        if (report == nullptr || size == 0 || Gone()) return -1;
        // Zero-filled to full size, so a short report can be read at the fixed offsets below.
        uint8_t buffer[kReportSize] = {};
        std::copy_n(report, std::min(size, kReportSize), buffer);
        // The report after a host-to-device command is taken as its data whatever it contains,
        // even if it looks like a command.
        if (m_awaitingData) {
            m_awaitingData = false;
            // The controller gets the whole data report: the command's length is not what bounds
            // what it takes. A command of no length carries nothing, and nothing is taken.
            m_context->controller.Execute(m_pending.opcode, m_pending.argument, m_pending.address,
                                          buffer + 1, m_pending.length == 0 ? 0 : SimController::kMaxPayload);
            return static_cast<int>(size);
        }
        Command command;
        if (!Parse(buffer, command)) return static_cast<int>(size);  // not a command: ignored
        if (buffer[1] == kHostToDevice) {
            m_pending = command;
            m_awaitingData = true;
        } else if (buffer[1] == kDeviceToHost) {
            Respond(command);
        }
        return static_cast<int>(size);
    }

    int Read(uint8_t* data, size_t size, int timeoutMs) override {
        std::lock_guard<std::mutex> lock(m_lock);
        if (data == nullptr || Gone()) return -1;
        // A negative time-out blocks in hidapi; here it waits as long as a late reply needs.
        const uint64_t wait = timeoutMs < 0 ? SimHidBackend::kLateReplyMs : static_cast<uint64_t>(timeoutMs);
        // With nothing to deliver, the whole wait passes before 0 is returned. The handle is
        // tested again afterwards, because an unplug may come during the sleep.
        if (!m_hasReply) {
            m_context->Sleep(static_cast<int>(wait));
            return Gone() ? -1 : 0;
        }
        const uint64_t now = m_context->Now();
        const uint64_t remaining = m_replyDueMs > now ? m_replyDueMs - now : 0;
        // For a reply due at 1150 and a read at 1020, 130 ms remain: a 100 ms wait loses the
        // reply, a 150 ms wait sleeps 130 ms and gets it.
        if (remaining > wait) {
            // The host gives up before the reply arrives, and the reply is lost.
            m_context->Sleep(static_cast<int>(wait));
            m_hasReply = false;
            return Gone() ? -1 : 0;
        }
        m_context->Sleep(static_cast<int>(remaining));
        if (Gone()) return -1;
        // A reply can be taken once; the next Read needs a new command.
        m_hasReply = false;
        const size_t n = std::min(size, kResponseSize);
        std::copy_n(m_reply, n, data);
        // Only a reply the host takes counts as sent; one it gave up on above does not.
        if (m_replySample) m_context->board->SentLog().Add(*m_replySample);
        return static_cast<int>(n);
    }

private:
    static bool Parse(const uint8_t* buffer, Command& command) {
        // Both copies of the length must agree; a block of another size is not a command.
        if (buffer[3] != kBlockLength || buffer[2] != buffer[11]) return false;
        command.opcode = buffer[4];
        command.argument = static_cast<uint16_t>(buffer[5] << 8 | buffer[6]);
        command.address = static_cast<uint32_t>(buffer[7]) | static_cast<uint32_t>(buffer[8]) << 8 |
                          static_cast<uint32_t>(buffer[9]) << 16 | static_cast<uint32_t>(buffer[10]) << 24;
        command.length = buffer[2];
        return true;
    }

    // Works out the reply at the time of the command, so a late sample still carries the value and
    // mask of that moment, not those of the Read.
    void Respond(const Command& command) {
        // Dropped first, so a command that gets no answer cannot leave the previous command's
        // reply to be read.
        m_hasReply = false;
        const SimFaults& faults = m_context->board->Faults();
        if (faults.Has(SimFault::NoReply)) return;
        const uint64_t now = m_context->Now();
        std::vector<uint8_t> reply;
        if (!m_context->controller.Answer(command.opcode, command.address, command.length, now, reply,
                                          &m_replySample)) {
            return;
        }
        // Answer gives at most 64 bytes, which fits the buffer; clearing it keeps the tail of a
        // longer earlier reply out of a short one.
        std::fill(std::begin(m_reply), std::end(m_reply), 0);
        std::copy(reply.begin(), reply.end(), m_reply);
        // Asking for the delay advances the reply count, so it is done for sample reads only;
        // other commands would shift which sample comes late.
        uint64_t delay =
            command.opcode == SimController::kReadSample ? m_context->board->Faults().NextSampleReplyDelay() : 0;
        // The delays do not add up: the longer one applies.
        if (faults.Has(SimFault::LateReply)) delay = std::max<uint64_t>(delay, SimHidBackend::kLateReplyMs);
        m_replyDueMs = now + delay;
        m_hasReply = true;
    }

    // Once unplugged, this handle stays dead even after the bridge comes back.
    bool Gone() const {
        const SimFaults& faults = m_context->board->Faults();
        // A handle opened at generation 0 fails the first test while unplugged, and the second
        // after a re-plug, when the generation is 1.
        return faults.Has(SimFault::Unplugged) || faults.PlugGeneration() != m_generation;
    }

    std::shared_ptr<SimHidBackend::Context> m_context;
    const uint32_t m_generation;
    std::mutex m_lock;
    bool m_awaitingData = false;
    Command m_pending;
    bool m_hasReply = false;
    uint64_t m_replyDueMs = 0;
    uint8_t m_reply[kResponseSize] = {};
    std::optional<SimSentSample> m_replySample;  // what m_reply carries when it answers a sample read
};

}  // namespace

SimHidBackend::SimHidBackend(std::shared_ptr<SimBoard> board) : SimHidBackend(std::move(board), Options{}) {}

namespace {

// A board's own context on the real-time defaults: steady clock since construction, thread sleep.
std::shared_ptr<SimHidBackend::Context> MakeContext(std::shared_ptr<SimBoard> board) {
    auto context = std::make_shared<SimHidBackend::Context>(std::move(board));
    const auto start = std::chrono::steady_clock::now();
    context->clock = [start] {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - start)
                                         .count());
    };
    context->sleeper = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    return context;
}

}  // namespace

SimHidBackend::SimHidBackend(std::shared_ptr<SimBoard> board, Options options)
    : m_context(MakeContext(std::move(board))), m_options(options) {
    // Without a second board this context stays null, which the other methods test for.
    if (m_options.secondBoard) m_secondContext = MakeContext(m_options.secondBoard);
}

std::vector<HidDeviceInfo> SimHidBackend::Enumerate() {
    std::vector<HidDeviceInfo> devices;
    // This entry shares the bridge's vendor ID but not its product ID, and OpenPath returns null
    // for its path.
    if (m_options.listOtherDeviceFirst) {
        devices.push_back({kBridgeVendorId, kOtherProductId, kOtherPath, ""});
    }
    if (!m_context->board->Faults().Has(SimFault::Unplugged)) {
        devices.push_back({kBridgeVendorId, kBridgeProductId, kBridgePath, kBridgeSerial});
    }
    if (m_secondContext && !m_secondContext->board->Faults().Has(SimFault::Unplugged)) {
        devices.push_back({kBridgeVendorId, kBridgeProductId, kSecondBridgePath, kSecondBridgeSerial});
    }
    return devices;
}

std::unique_ptr<HidDevice> SimHidBackend::OpenPath(const std::string& path) {
    std::shared_ptr<Context> context;
    if (path == kBridgePath) context = m_context;
    if (path == kSecondBridgePath) context = m_secondContext;
    // The context is null for an unknown path and also for the second bridge's path when there is
    // no second board.
    if (!context || context->board->Faults().Has(SimFault::Unplugged)) return nullptr;
    return std::make_unique<SimHidDevice>(context);
}

void SimHidBackend::SetClock(Clock clock) {
    for (const std::shared_ptr<Context>& context : {m_context, m_secondContext}) {
        if (!context) continue;
        // Open handles may be reading the clock on other threads, so it is replaced under the
        // mutex they use. Both boards get the same clock.
        std::lock_guard<std::mutex> lock(context->mutex);
        context->clock = clock;
    }
}

// A sleep already under way finishes with the old sleeper, because Sleep works on its own copy.
void SimHidBackend::SetSleeper(Sleeper sleeper) {
    for (const std::shared_ptr<Context>& context : {m_context, m_secondContext}) {
        if (!context) continue;
        std::lock_guard<std::mutex> lock(context->mutex);
        context->sleeper = sleeper;
    }
}
