// The simulated board's log of the samples it sent: only what actually left either face counts,
// with the values the wire carried, and nothing is kept unless the log was begun.
#include "sim/SimSerialFace.h"
#include "sim_test_helpers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

void PrintTo(const SimSentSample& s, std::ostream* out) {
    *out << "{channel " << s.channel << " sample " << s.sample << " mask " << s.touchMask << "}";
}

using simtest::Bytes;
using simtest::HidRig;

namespace {

constexpr uint8_t kSetChannel = 0x61;
constexpr uint8_t kReadSample = 0x62;
constexpr uint8_t kGetChannel = 0x63;

// The sample a 4-byte reply carries: mask, then the signed sample, both big-endian.
SimSentSample FromReply(const Bytes& reply, int channel) {
    return {channel, static_cast<int16_t>(reply[2] << 8 | reply[3]),
            static_cast<uint16_t>(reply[0] << 8 | reply[1])};
}

TEST(SimSentLog, HidLogsTheSampleRepliesTheHostTook) {
    HidRig rig;
    ASSERT_TRUE(rig.Send(kSetChannel, 2, 0, {0, 0}));
    Bytes reply;
    ASSERT_EQ(rig.Ask(kReadSample, 0, 4, reply), 64);
    EXPECT_TRUE(rig.board->SentLog().Samples().empty()) << "the log keeps nothing until begun";

    rig.board->SentLog().Begin();
    std::vector<SimSentSample> taken;
    for (uint64_t t = 2000; t < 2400; t += 5) {
        rig.nowMs = t;
        ASSERT_EQ(rig.Ask(kReadSample, 0, 4, reply), 64);
        taken.push_back(FromReply(reply, 2));
    }
    ASSERT_EQ(rig.Ask(kGetChannel, 0, 4, reply), 64);  // not a sample: not logged
    // A late reply the host gives up on never reaches it.
    rig.board->Faults().Set(SimFault::LateReply, true);
    EXPECT_EQ(rig.Ask(kReadSample, 0, 4, reply, 100), 0);
    rig.board->Faults().Set(SimFault::LateReply, false);
    EXPECT_EQ(rig.board->SentLog().Samples(), taken);

    rig.board->SentLog().End();
    ASSERT_EQ(rig.Ask(kReadSample, 0, 4, reply), 64);
    EXPECT_EQ(rig.board->SentLog().Samples(), taken) << "an ended log keeps what it had";
}

TEST(SimSentLog, SerialLogsTheSampleFramesThatGoOut) {
    const auto board = std::make_shared<SimBoard>(7);
    ASSERT_TRUE(board->SetCurrentChannelIndex(1));
    SimSerialFace face(board);
    const Bytes start = {0x55, 0x56, 0x06, 0x00, 0x00, 0x00};
    face.HostBytes(start.data(), start.size());
    board->SentLog().Begin();

    std::vector<SimSentSample> onWire;
    const auto pump = [&](uint64_t t) {
        for (const simtest::Frame& frame : simtest::DecodeFrames(simtest::Join(face.Pump(t)))) {
            if (frame.type == 7) onWire.push_back({frame.word1, frame.word2, frame.word3});
        }
    };
    pump(1000);
    pump(1100);
    // A silent board sends nothing, so it logs nothing, though its schedule runs on.
    board->Faults().Set(SimFault::NoReply, true);
    pump(1200);
    board->Faults().Set(SimFault::NoReply, false);
    pump(1300);
    ASSERT_EQ(onWire.size(), 41u);
    EXPECT_EQ(board->SentLog().Samples(), onWire);
}

TEST(SimSentLog, BeginEmptiesTheLog) {
    SimSentLog log;
    log.Add({0, 1, 0});
    log.Begin();
    log.Add({0, 2, 0});
    log.Begin();
    log.Add({1, 3, 4});
    EXPECT_EQ(log.Samples(), (std::vector<SimSentSample>{{1, 3, 4}}));
    EXPECT_FALSE(log.Overflowed());
}

}  // namespace
