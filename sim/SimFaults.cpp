/*
 * Keeps the switched-on faults as bits of one atomic word, so threads can switch and test them
 * without a lock, and finds their names and serial relevance in a table indexed by the enum. It
 * also counts unplug events and picks which sample replies come late.
 */
#include "sim/SimFaults.h"

namespace {

struct FaultEntry {
    SimFault fault;
    const char* name;
    bool actsOnSerial;
};

constexpr FaultEntry kFaults[kSimFaultCount] = {
    {SimFault::NoReply, "no-reply", true},
    {SimFault::LateReply, "late-reply", false},
    {SimFault::NonzeroStatus, "status", false},
    {SimFault::WrongSignature, "wrong-signature", false},
    {SimFault::CountAbove10, "count-above-10", true},
    {SimFault::IndexAbove20, "index-above-20", true},
    {SimFault::MappingAbove9, "mapping-above-9", true},
    {SimFault::Garbage, "garbage", true},
    {SimFault::SplitFrames, "split", true},
    {SimFault::Flood, "flood", true},
    {SimFault::Unplugged, "unplug", true},
    {SimFault::StoresOther, "store-other", true},
};

// Runs at compile time. An entry left out at the end would be zero-filled, read as fault 0 and
// fail the comparison too.
constexpr bool TableInEnumOrder() {
    for (int i = 0; i < kSimFaultCount; ++i) {
        if (static_cast<int>(kFaults[i].fault) != i) return false;
    }
    return true;
}
static_assert(TableInEnumOrder(), "the fault table is indexed by the enum");

uint32_t Bit(SimFault fault) { return 1u << static_cast<unsigned>(fault); }

}  // namespace

const char* SimFaultName(SimFault fault) { return kFaults[static_cast<int>(fault)].name; }

bool SimFaultFromName(const std::string& name, SimFault& fault) {
    for (const FaultEntry& entry : kFaults) {
        if (name == entry.name) {
            fault = entry.fault;
            return true;
        }
    }
    return false;
}

bool SimFaultActsOnSerial(SimFault fault) { return kFaults[static_cast<int>(fault)].actsOnSerial; }

void SimFaults::Set(SimFault fault, bool on) {
    // The atomic operations return the bits as they were before, which shows whether this call
    // made the change.
    const uint32_t before = on ? m_bits.fetch_or(Bit(fault)) : m_bits.fetch_and(~Bit(fault));
    // Only the step from off to on counts as an unplug; setting the fault again leaves open
    // handles' generation as it was.
    if (fault == SimFault::Unplugged && on && !(before & Bit(fault))) {
        ++m_plugGeneration;
    }
}

bool SimFaults::Has(SimFault fault) const { return (m_bits.load() & Bit(fault)) != 0; }

void SimFaults::SetLateSampleReplies(uint32_t every, uint32_t delayMs) {
    m_lateDelayMs = delayMs;
    m_lateEvery = every;
    m_sampleReplies = 0;
}

uint32_t SimFaults::NextSampleReplyDelay() {
    const uint64_t reply = ++m_sampleReplies;
    // Read once, so that a concurrent change to 0 cannot slip in between the test and the
    // division. With every = 3, replies 3, 6 and 9 are late.
    const uint32_t every = m_lateEvery;
    return every > 0 && reply % every == 0 ? m_lateDelayMs.load() : 0;
}
