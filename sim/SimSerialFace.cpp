#include "sim/SimSerialFace.h"

#include <algorithm>
#include <limits>

namespace {

// Frame layout: 55 56, total length, command or type, then 16-bit words, lowest byte first.
constexpr uint8_t kHead1 = 0x55;
constexpr uint8_t kHead2 = 0x56;
constexpr size_t kHeaderSize = 4;

// Host commands with the length each must carry.
constexpr uint8_t kStart = 0;
constexpr uint8_t kStop = 1;
constexpr uint8_t kSelectChannel = 2;
constexpr uint8_t kChannelParam = 3;
constexpr uint8_t kParamDone = 4;
constexpr uint8_t kHostFrameLength[] = {6, 4, 6, 10, 4};

// Frame types the board sends.
constexpr uint8_t kChannelSettings = 5;
constexpr uint8_t kChannelCount = 6;
constexpr uint8_t kSample = 7;

// Where IndexAbove20 starts the channel indices of the settings frames.
constexpr uint16_t kFaultIndexOffset = 20;

// Stray bytes between frames: lone header bytes and a header of an unknown type among them.
const std::vector<uint8_t> kGarbage[] = {
    {0x00}, {kHead1}, {kHead2, kHead1}, {kHead1, kHead2, 0x09}, {0xFF, kHead1, 0x00, 0xAA},
};

uint16_t Word(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

std::vector<uint8_t> Frame(uint8_t type, uint16_t word1) {
    return {kHead1, kHead2, 6, type, static_cast<uint8_t>(word1 & 0xFF), static_cast<uint8_t>(word1 >> 8)};
}

std::vector<uint8_t> Frame(uint8_t type, uint16_t word1, uint16_t word2, uint16_t word3) {
    std::vector<uint8_t> frame = Frame(type, word1);
    frame[2] = 10;
    for (uint16_t word : {word2, word3}) {
        frame.push_back(static_cast<uint8_t>(word & 0xFF));
        frame.push_back(static_cast<uint8_t>(word >> 8));
    }
    return frame;
}

bool KnownHostFrame(uint8_t command, uint8_t length) {
    return command < sizeof kHostFrameLength && kHostFrameLength[command] == length;
}

}  // namespace

SimSerialFace::SimSerialFace(std::shared_ptr<SimBoard> board) : SimSerialFace(std::move(board), Options{}) {}

SimSerialFace::SimSerialFace(std::shared_ptr<SimBoard> board, Options options)
    : m_board(std::move(board)),
      m_periodUs(1000000u / static_cast<uint64_t>(std::clamp(options.samplesPerSecond, 1, 1000000))) {}

void SimSerialFace::HostBytes(const uint8_t* data, size_t size) {
    if (data == nullptr) return;
    m_input.insert(m_input.end(), data, data + size);
    size_t at = 0;
    while (m_input.size() - at >= 2) {
        const uint8_t* p = m_input.data() + at;
        if (p[0] != kHead1 || p[1] != kHead2) {
            ++at;
            continue;
        }
        const size_t left = m_input.size() - at;
        if (left < kHeaderSize) break;  // the rest of this header comes with the next bytes
        if (!KnownHostFrame(p[3], p[2])) {
            ++at;
            continue;
        }
        if (left < p[2]) break;
        HandleHostFrame(p);
        at += p[2];
    }
    // A lone last byte is kept only when it may begin a header.
    if (m_input.size() - at == 1 && m_input[at] != kHead1) ++at;
    m_input.erase(m_input.begin(), m_input.begin() + static_cast<std::ptrdiff_t>(at));
}

void SimSerialFace::HandleHostFrame(const uint8_t* frame) {
    switch (frame[3]) {
    case kStart:
        m_board->SetDebugMode(true);
        m_startPending = true;
        break;
    case kStop:
        m_board->SetDebugMode(false);
        m_startPending = false;
        m_streaming = false;
        break;
    case kSelectChannel:
        m_board->SetCurrentChannelIndex(Word(frame + 4));  // an index the board lacks is refused
        break;
    case kChannelParam: {
        // The controller keeps bytes: only the low byte of each value is staged.
        const uint16_t index = Word(frame + 4);
        if (index >= m_staged.size()) break;
        m_staged[index] = {true, static_cast<uint8_t>(Word(frame + 6) & 0xFF),
                           static_cast<uint8_t>(Word(frame + 8) & 0xFF)};
        break;
    }
    case kParamDone:
        for (size_t i = 0; i < m_staged.size(); ++i) {
            if (m_staged[i].present) {
                m_board->StoreWritten(static_cast<int>(i), m_staged[i].mapping, m_staged[i].threshold);
            }
            m_staged[i] = StagedParameter{};
        }
        break;
    default:
        break;
    }
}

std::vector<std::vector<uint8_t>> SimSerialFace::HeaderFrames() const {
    const SimFaults& faults = m_board->Faults();
    // A board that claims more channels sends a settings frame for each one it claims.
    const int count = faults.Has(SimFault::CountAbove10) ? kSimFaultChannelCount : m_board->ChannelCount();
    std::vector<std::vector<uint8_t>> frames;
    frames.push_back(Frame(kChannelCount, static_cast<uint16_t>(count)));
    const uint16_t indexOffset = faults.Has(SimFault::IndexAbove20) ? kFaultIndexOffset : 0;
    for (int i = 0; i < count; ++i) {
        const uint16_t mapping = (i == 0 && faults.Has(SimFault::MappingAbove9)) ? kSimFaultMapping
                                                                                 : m_board->Mapping(i);
        frames.push_back(Frame(kChannelSettings, static_cast<uint16_t>(i + indexOffset), mapping,
                               m_board->Threshold(i)));
    }
    return frames;
}

void SimSerialFace::AddSampleFrame(std::vector<std::vector<uint8_t>>& frames, std::vector<SimSentSample>& sent,
                                   uint64_t timeUs) {
    const uint64_t timeMs = timeUs / 1000;
    const int channel = m_board->CurrentChannelIndex();
    m_board->NoteSampleTime(timeMs);
    const int16_t value = m_board->SampleAt(channel, timeMs);
    const uint16_t mask = m_board->TouchMaskAt(timeMs);
    frames.push_back(Frame(kSample, static_cast<uint16_t>(channel), static_cast<uint16_t>(value), mask));
    if (m_board->SentLog().Keeping()) sent.push_back(SimSentSample{channel, value, mask});
}

std::vector<std::vector<uint8_t>> SimSerialFace::Pump(uint64_t nowMs) {
    const uint64_t nowUs = nowMs * 1000;
    std::vector<std::vector<uint8_t>> frames;
    std::vector<SimSentSample> sent;
    if (m_startPending) {
        m_startPending = false;
        m_streaming = true;
        m_nextSampleUs = nowUs;
        frames = HeaderFrames();
    }
    if (m_streaming) {
        if (m_board->Faults().Has(SimFault::Flood)) {
            // Time runs as fast as the line: the schedule is left behind, not the samples' clock.
            for (int i = 0; i < kFloodBatch; ++i) {
                AddSampleFrame(frames, sent, m_nextSampleUs);
                m_nextSampleUs += m_periodUs;
            }
        } else {
            if (m_nextSampleUs > nowUs + m_periodUs) m_nextSampleUs = nowUs;  // back from a flood
            for (int i = 0; m_nextSampleUs <= nowUs; ++i) {
                if (i == kMaxBacklog) {
                    m_nextSampleUs = nowUs + m_periodUs;
                    break;
                }
                AddSampleFrame(frames, sent, m_nextSampleUs);
                m_nextSampleUs += m_periodUs;
            }
        }
    }
    // A silent board still keeps its schedule, so it resumes in step when it speaks again.
    if (frames.empty() || m_board->Faults().Has(SimFault::NoReply)) return {};
    for (const SimSentSample& sample : sent) m_board->SentLog().Add(sample);
    if (m_board->Faults().Has(SimFault::Garbage)) {
        for (std::vector<uint8_t>& frame : frames) {
            const std::vector<uint8_t>& stray = kGarbage[m_garbageCount++ % std::size(kGarbage)];
            frame.insert(frame.begin(), stray.begin(), stray.end());
        }
    }
    if (m_board->Faults().Has(SimFault::SplitFrames)) return Cut(frames);
    std::vector<uint8_t> all;
    for (const std::vector<uint8_t>& frame : frames) all.insert(all.end(), frame.begin(), frame.end());
    return {all};
}

std::vector<std::vector<uint8_t>> SimSerialFace::Cut(const std::vector<std::vector<uint8_t>>& frames) {
    std::vector<std::vector<uint8_t>> writes;
    for (const std::vector<uint8_t>& frame : frames) {
        // The cut walks through every inner border of the frame in turn.
        const size_t cut = 1 + m_cutCount++ % (frame.size() - 1);
        writes.emplace_back(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(cut));
        writes.emplace_back(frame.begin() + static_cast<std::ptrdiff_t>(cut), frame.end());
    }
    return writes;
}

uint64_t SimSerialFace::NextDueMs() const {
    if (m_startPending || (m_streaming && m_board->Faults().Has(SimFault::Flood))) return 0;
    if (!m_streaming) return std::numeric_limits<uint64_t>::max();
    return (m_nextSampleUs + 999) / 1000;
}
