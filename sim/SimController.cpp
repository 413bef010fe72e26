#include "sim/SimController.h"

#include <algorithm>

namespace {

constexpr uint8_t kSignature1 = 0x55;
constexpr uint8_t kSignature2 = 0x56;

void PutBigEndian16(std::vector<uint8_t>& out, size_t at, uint16_t value) {
    if (at + 1 >= out.size()) return;
    out[at] = static_cast<uint8_t>(value >> 8);
    out[at + 1] = static_cast<uint8_t>(value & 0xFF);
}

// The channel count the board reports, and so the pairs of the block it keeps.
uint8_t ReportedChannelCount(const SimBoard& board) {
    return board.Faults().Has(SimFault::CountAbove10) ? kSimFaultChannelCount
                                                      : static_cast<uint8_t>(board.ChannelCount());
}

}  // namespace

void SimController::Execute(uint8_t opcode, uint16_t argument, uint32_t address,
                            const uint8_t* payload, size_t length) {
    length = std::min(length, kMaxPayload);
    switch (opcode) {
    case kEnterDebug: {
        const SimFaults& faults = m_board->Faults();
        const uint8_t status = faults.Has(SimFault::NonzeroStatus) ? faults.StatusCode() : 0;
        m_board->SetStatus(status);
        if (status == 0) m_board->SetDebugMode(true);
        break;
    }
    case kExitDebug:
        m_board->SetDebugMode(false);
        break;
    case kSetChannel:
        // An index the board does not have is refused and the streamed channel stays.
        m_board->SetCurrentChannelIndex(argument);
        break;
    case kSetParameter:
        if (address != SimBoard::kParameterAddress || payload == nullptr) break;
        // The firmware takes a pair for every channel it reports, as far as the payload and its
        // block reach, and does not look at the command's length: a shorter block leaves the rest
        // of its channels to whatever follows in the report.
        for (size_t i = 0; i < length / 2 && i < ReportedChannelCount(*m_board); ++i) {
            m_board->StoreWritten(static_cast<int>(i), payload[2 * i], payload[2 * i + 1]);
        }
        break;
    default:
        break;
    }
}

bool SimController::Answer(uint8_t opcode, uint32_t address, size_t length, uint64_t timeMs,
                           std::vector<uint8_t>& reply, std::optional<SimSentSample>* sample) {
    if (sample != nullptr) sample->reset();
    reply.assign(std::min(length, kMaxPayload), 0);
    const SimFaults& faults = m_board->Faults();
    switch (opcode) {
    case kReadStatus:
        if (!reply.empty()) reply[0] = m_board->Status();
        return true;
    case kGetChannel: {
        const bool wrong = faults.Has(SimFault::WrongSignature);
        const uint8_t head[4] = {
            wrong ? uint8_t{0} : kSignature1, wrong ? uint8_t{0} : kSignature2,
            ReportedChannelCount(*m_board),
            static_cast<uint8_t>(m_board->CurrentChannelIndex())};
        std::copy_n(head, std::min(reply.size(), sizeof head), reply.begin());
        return true;
    }
    case kGetParameter: {
        // Pairs past the ten the block holds read as zero.
        if (address != SimBoard::kParameterAddress) return true;
        const auto block = m_board->ParameterBlock();
        std::copy_n(block.begin(), std::min(reply.size(), block.size()), reply.begin());
        if (faults.Has(SimFault::MappingAbove9) && !reply.empty()) reply[0] = kSimFaultMapping;
        return true;
    }
    case kReadSample: {
        const int channel = m_board->CurrentChannelIndex();
        m_board->NoteSampleTime(timeMs);
        const uint16_t mask = m_board->TouchMaskAt(timeMs);
        const int16_t value = m_board->SampleAt(channel, timeMs);
        PutBigEndian16(reply, 0, mask);
        PutBigEndian16(reply, 2, static_cast<uint16_t>(value));
        // A reply too short for both words carries no sample.
        if (sample != nullptr && reply.size() >= 4) *sample = SimSentSample{channel, value, mask};
        return true;
    }
    default:
        return false;
    }
}
