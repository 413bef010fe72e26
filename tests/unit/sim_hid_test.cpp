// The simulated controller behind the HID seam, checked against the protocol's byte examples.
#include "sim_test_helpers.h"

#include <gtest/gtest.h>

#include <random>

using simtest::Bytes;
using simtest::HidRig;

namespace {

struct Step {
    uint8_t opcode;
    uint16_t argument;
    uint32_t address;
    Bytes payload;
};

struct ReplyCase {
    const char* name;
    std::vector<Step> before;  // host-to-device commands sent first
    uint8_t opcode;
    uint32_t address;
    uint8_t length;
    Bytes expected;
};

TEST(SimHid, RepliesMatchTheByteExamples) {
    const ReplyCase cases[] = {
        {"GetChannel of the default board", {}, 0x63, 0, 4, {0x55, 0x56, 0x04, 0x00}},
        {"GetParameter of the default board", {}, 0x66, 0x300E, 8,
         {0x00, 0x3C, 0x01, 0x46, 0x02, 0x50, 0x03, 0x5A}},
        {"SetParameter is stored", {{0x60, 0, 0x300E, {0x03, 0x28, 0x01, 0xFF, 0x02, 0x50, 0x09, 0x5A}}}, 0x66,
         0x300E, 8, {0x03, 0x28, 0x01, 0xFF, 0x02, 0x50, 0x09, 0x5A}},
        // The board takes its four pairs from the report whatever the length: the command block's
        // bytes after the payload (argument 00 00, address 0E 30) land in channels 3 and 4.
        {"A short SetParameter block leaves the rest to the report", {{0x60, 0, 0x300E, {0x03, 0x28, 0x01, 0xFF}}},
         0x66, 0x300E, 8, {0x03, 0x28, 0x01, 0xFF, 0x00, 0x00, 0x0E, 0x30}},
        {"SetParameter elsewhere than 0x300E is not", {{0x60, 0, 0x3000, {0x03, 0x28}}}, 0x66, 0x300E, 2,
         {0x00, 0x3C}},
        {"SetChannel argument 2 switches", {{0x61, 2, 0, {0, 0}}}, 0x63, 0, 4, {0x55, 0x56, 0x04, 0x02}},
        {"SetChannel past the count is refused", {{0x61, 4, 0, {0, 0}}}, 0x63, 0, 4, {0x55, 0x56, 0x04, 0x00}},
        {"EnterDebug accepted", {{0x64, 0, 0, {0, 0}}}, 0x47, 0, 2, {0x00, 0x00}},
        {"GetParameter for 12 channels stops at the block's ten",
         {}, 0x66, 0x300E, 24,
         {0x00, 0x3C, 0x01, 0x46, 0x02, 0x50, 0x03, 0x5A, 0x04, 0x64, 0x05, 0x6E, 0x06, 0x78, 0x07, 0x82,
          0x08, 0x8C, 0x09, 0x96, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        HidRig rig;
        for (const Step& step : c.before) {
            ASSERT_TRUE(rig.Send(step.opcode, step.argument, step.address, step.payload));
        }
        Bytes reply;
        EXPECT_EQ(rig.Ask(c.opcode, c.address, c.length, reply), 64);
        EXPECT_EQ(reply, c.expected);
    }
}

TEST(SimHid, DebugModeFollowsEnterAndExit) {
    HidRig rig;
    ASSERT_TRUE(rig.Send(0x64, 0, 0, {0, 0}));
    EXPECT_TRUE(rig.board->InDebugMode());
    ASSERT_TRUE(rig.Send(0x65, 0, 0, {0, 0}));
    EXPECT_FALSE(rig.board->InDebugMode());
}

TEST(SimHid, ReadSampleCarriesMaskAndSignedSampleBigEndian) {
    HidRig rig;
    ASSERT_TRUE(rig.Send(0x61, 2, 0, {0, 0}));
    bool sawNegative = false;
    bool sawTouch = false;
    for (uint64_t t = 0; t < 20000; t += 3) {
        rig.nowMs = t;
        Bytes reply;
        ASSERT_EQ(rig.Ask(0x62, 0, 4, reply), 64);
        const uint16_t mask = rig.board->TouchMaskAt(t);
        const auto sample = static_cast<uint16_t>(rig.board->SampleAt(2, t));
        ASSERT_EQ(reply, (Bytes{static_cast<uint8_t>(mask >> 8), static_cast<uint8_t>(mask),
                                static_cast<uint8_t>(sample >> 8), static_cast<uint8_t>(sample)}))
            << "at " << t << " ms";
        sawNegative = sawNegative || (sample & 0x8000);
        sawTouch = sawTouch || mask != 0;
    }
    // The walk must have met both a negative spike and a touch, or the layout was not exercised.
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawTouch);
}

// Every third sample reply comes 150 ms late: a host waiting 100 ms gets nothing for it, the next
// read is answered at once, and the other commands are never delayed.
TEST(SimHid, EveryNthSampleReplyComesLate) {
    HidRig rig;
    rig.board->Faults().SetLateSampleReplies(3, 150);
    std::vector<int> answered;
    for (int poll = 1; poll <= 7; ++poll) {
        Bytes reply;
        const uint64_t before = rig.nowMs;
        const int got = rig.Ask(0x62, 0, 4, reply, 100);
        answered.push_back(got);
        EXPECT_EQ(rig.nowMs - before, got > 0 ? 0u : 100u) << "poll " << poll;
        Bytes channel;
        EXPECT_EQ(rig.Ask(0x63, 0, 4, channel, 100), 64) << "poll " << poll;
    }
    EXPECT_EQ(answered, (std::vector<int>{64, 64, 0, 64, 64, 0, 64}));

    // A patient host gets the late reply after its delay; 0 switches the lateness off.
    Bytes reply;
    EXPECT_EQ(rig.Ask(0x62, 0, 4, reply, 100), 64);
    const uint64_t before = rig.nowMs;
    EXPECT_EQ(rig.Ask(0x62, 0, 4, reply, 200), 64);
    EXPECT_EQ(rig.nowMs - before, 150u);
    rig.board->Faults().SetLateSampleReplies(0, 150);
    for (int poll = 0; poll < 5; ++poll)
        EXPECT_EQ(rig.Ask(0x62, 0, 4, reply, 100), 64);
}

TEST(SimHid, EnumeratesTheBridgeAfterOtherDevices) {
    for (bool other : {false, true}) {
        HidRig rig(SimHidBackend::Options{other, nullptr});
        const std::vector<HidDeviceInfo> devices = rig.backend.Enumerate();
        ASSERT_EQ(devices.size(), other ? 2u : 1u);
        const HidDeviceInfo& bridge = devices.back();
        EXPECT_EQ(bridge.vendorId, 0x0483);
        EXPECT_EQ(bridge.productId, 0xE75E);
        EXPECT_EQ(bridge.path, "sim:bridge");
        if (other) {
            EXPECT_EQ(devices[0].vendorId, 0x0483);
            EXPECT_EQ(devices[0].productId, 0x1234);
            EXPECT_EQ(rig.backend.OpenPath(devices[0].path), nullptr);
        }
        EXPECT_NE(rig.backend.OpenPath(bridge.path), nullptr);
    }
}

// Whatever the host writes, the board keeps a sane state and a fresh handle still gets answers.
TEST(SimHid, SurvivesArbitraryReports) {
    HidRig rig;
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 20000; ++i) {
        Bytes report(static_cast<size_t>(random() % 80), 0);
        for (uint8_t& b : report) b = static_cast<uint8_t>(byte(random));
        if (report.size() >= 12 && random() % 2) {
            // Half of them look like commands, so the opcodes are reached with wild arguments.
            report[3] = 12;
            report[4] = static_cast<uint8_t>(0x60 + random() % 8);
            report[11] = report[2];
        }
        rig.device->Write(report.data(), report.size());
        uint8_t sink[64];
        rig.device->Read(sink, 1 + random() % 64, 0);
    }
    EXPECT_EQ(rig.board->ChannelCount(), 4);
    EXPECT_LT(rig.board->CurrentChannelIndex(), 4);
    rig.device = rig.backend.OpenPath(SimHidBackend::kBridgePath);
    Bytes reply;
    ASSERT_EQ(rig.Ask(0x63, 0, 4, reply), 64);
    EXPECT_EQ(reply[0], 0x55);
    EXPECT_EQ(reply[1], 0x56);
}

}  // namespace
