#pragma once
// The ways the simulated board can be told to misbehave, each switchable while it runs.
#include <atomic>
#include <cstdint>
#include <string>

enum class SimFault : uint8_t {
    NoReply,         // HID: no response report; serial: the board says nothing
    LateReply,       // HID: the response comes 150 ms after the command, past the host's 100 ms wait
    NonzeroStatus,   // HID: the status read after enter-debug carries the chosen code
    WrongSignature,  // HID: the channel reply does not begin with 55 56
    CountAbove10,    // both faces report 12 channels
    IndexAbove20,    // serial: channel settings frames carry index 20 and up
    MappingAbove9,   // both faces report mapping 12 for the first channel
    Garbage,         // serial: stray bytes between frames
    SplitFrames,     // serial: every frame is cut into two writes with a pause between
    Flood,           // serial: samples as fast as the line takes them
    Unplugged,       // HID: transfers fail and the bridge is no longer listed; serial: hang-up
    StoresOther,     // both faces: a written table is kept with its last channel's threshold one lower
};

constexpr int kSimFaultCount = static_cast<int>(SimFault::StoresOther) + 1;

// What CountAbove10 and MappingAbove9 put on the wire, on both faces, in place of the true values.
constexpr uint8_t kSimFaultChannelCount = 12;
constexpr uint8_t kSimFaultMapping = 12;

// Lower-case names for command lines and messages ("no-reply", "late-reply", ...).
const char* SimFaultName(SimFault fault);
// False when the name is none of the fault names.
bool SimFaultFromName(const std::string& name, SimFault& fault);
// True when the fault changes what the serial face does.
bool SimFaultActsOnSerial(SimFault fault);

// A set of faults that any thread may switch and test.
class SimFaults {
public:
    void Set(SimFault fault, bool on);
    bool Has(SimFault fault) const;
    // The status code the board reports while NonzeroStatus is on (default 5).
    void SetStatusCode(uint8_t code) { m_statusCode = code; }
    uint8_t StatusCode() const { return m_statusCode; }
    // Counts the unplug events, so a handle opened before an unplug stays dead after a re-plug.
    uint32_t PlugGeneration() const { return m_plugGeneration; }

    // HID: every `every`-th sample reply (0: none) comes `delayMs` after its command, as a busy
    // bridge now and then answers late. Starts the count afresh.
    void SetLateSampleReplies(uint32_t every, uint32_t delayMs);
    // Counts one sample reply and gives the delay it comes with (0: on time).
    uint32_t NextSampleReplyDelay();

private:
    std::atomic<uint32_t> m_bits{0};
    std::atomic<uint8_t> m_statusCode{5};
    std::atomic<uint32_t> m_plugGeneration{0};
    std::atomic<uint32_t> m_lateEvery{0};
    std::atomic<uint32_t> m_lateDelayMs{0};
    std::atomic<uint64_t> m_sampleReplies{0};
};
