// Each fault of the simulated board does what its name says, on the face it concerns.
#include "sim/SimSerialFace.h"
#include "sim/SimSerialPty.h"
#include "sim_test_helpers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using simtest::Bytes;
using simtest::DecodeFrames;
using simtest::Frame;
using simtest::HidRig;
using simtest::Join;

namespace {

const Bytes kStart = {0x55, 0x56, 0x06, 0x00, 0x00, 0x00};

// A board with both faces: the HID device of the rig and a serial face.
struct FaultRig : HidRig {
    // The writes of the serial face at a time, as the writer gets them; the first call starts it.
    std::vector<Bytes> Serial(uint64_t t) {
        if (!started) face.HostBytes(kStart.data(), kStart.size());
        started = true;
        return face.Pump(t);
    }

    SimSerialFace face{board};
    bool started = false;
};

// The frames a board without faults sends for the same pumps, to compare against.
std::vector<Frame> HealthyFrames(uint64_t seed, std::initializer_list<uint64_t> times) {
    auto board = std::make_shared<SimBoard>(seed);
    SimSerialFace face(board);
    face.HostBytes(kStart.data(), kStart.size());
    Bytes all;
    for (uint64_t t : times) {
        const Bytes b = Join(face.Pump(t));
        all.insert(all.end(), b.begin(), b.end());
    }
    return DecodeFrames(all);
}

bool SameFrames(const std::vector<Frame>& a, const std::vector<Frame>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const Frame& x, const Frame& y) {
               return x.type == y.type && x.word1 == y.word1 && x.word2 == y.word2 && x.word3 == y.word3;
           });
}

struct FaultCase {
    SimFault fault;
    std::function<void(FaultRig&)> check;
};

const FaultCase kCases[] = {
    {SimFault::NoReply,
     [](FaultRig& rig) {
         Bytes reply;
         const uint64_t before = rig.nowMs;
         EXPECT_EQ(rig.Ask(0x63, 0, 4, reply), 0);
         EXPECT_EQ(rig.nowMs - before, 100u);  // the read waited out its time-out
         EXPECT_TRUE(rig.Serial(1000).empty());
         EXPECT_TRUE(rig.Serial(2000).empty());
     }},
    {SimFault::LateReply,
     [](FaultRig& rig) {
         Bytes reply;
         EXPECT_EQ(rig.Ask(0x63, 0, 4, reply, 100), 0);
         uint8_t sink[64];
         EXPECT_EQ(rig.device->Read(sink, sizeof sink, 200), 0);  // the late reply was dropped
         const uint64_t before = rig.nowMs;
         EXPECT_EQ(rig.Ask(0x63, 0, 4, reply, 200), 64);  // a patient reader gets it after 150 ms
         EXPECT_EQ(rig.nowMs - before, 150u);
         EXPECT_EQ(reply, (Bytes{0x55, 0x56, 0x04, 0x00}));
     }},
    {SimFault::NonzeroStatus,
     [](FaultRig& rig) {
         rig.board->Faults().SetStatusCode(0x21);
         ASSERT_TRUE(rig.Send(0x64, 0, 0, {0, 0}));
         Bytes reply;
         ASSERT_EQ(rig.Ask(0x47, 0, 2, reply), 64);
         EXPECT_EQ(reply[0], 0x21);
         EXPECT_FALSE(rig.board->InDebugMode());
     }},
    {SimFault::WrongSignature,
     [](FaultRig& rig) {
         Bytes reply;
         ASSERT_EQ(rig.Ask(0x63, 0, 4, reply), 64);
         EXPECT_EQ(reply, (Bytes{0x00, 0x00, 0x04, 0x00}));
     }},
    {SimFault::CountAbove10,
     [](FaultRig& rig) {
         Bytes reply;
         ASSERT_EQ(rig.Ask(0x63, 0, 4, reply), 64);
         EXPECT_EQ(reply, (Bytes{0x55, 0x56, 0x0C, 0x00}));
         const std::vector<Frame> frames = DecodeFrames(Join(rig.Serial(0)));
         ASSERT_FALSE(frames.empty());
         EXPECT_EQ(frames[0].type, 6);
         EXPECT_EQ(frames[0].word1, 12);
     }},
    {SimFault::IndexAbove20,
     [](FaultRig& rig) {
         const std::vector<Frame> frames = DecodeFrames(Join(rig.Serial(0)));
         ASSERT_GE(frames.size(), 5u);
         for (int i = 1; i <= 4; ++i) {
             EXPECT_EQ(frames[i].type, 5);
             EXPECT_GE(frames[i].word1, 20);
         }
     }},
    {SimFault::MappingAbove9,
     [](FaultRig& rig) {
         Bytes reply;
         ASSERT_EQ(rig.Ask(0x66, 0x300E, 2, reply), 64);
         EXPECT_EQ(reply, (Bytes{0x0C, 0x3C}));
         const std::vector<Frame> frames = DecodeFrames(Join(rig.Serial(0)));
         ASSERT_GE(frames.size(), 2u);
         EXPECT_EQ(frames[1].word2, 12);
         EXPECT_EQ(rig.board->Mapping(0), 0);  // only the wire lies, not the block
     }},
    {SimFault::Garbage,
     [](FaultRig& rig) {
         Bytes all = Join(rig.Serial(0));
         const Bytes more = Join(rig.Serial(500));
         all.insert(all.end(), more.begin(), more.end());
         size_t stray = 0;
         const std::vector<Frame> frames = DecodeFrames(all, &stray);
         EXPECT_GT(stray, 0u);
         EXPECT_TRUE(SameFrames(frames, HealthyFrames(7, {0, 500})));
     }},
    {SimFault::SplitFrames,
     [](FaultRig& rig) {
         const std::vector<Bytes> writes = rig.Serial(0);
         const std::vector<Frame> frames = DecodeFrames(Join(writes));
         ASSERT_EQ(writes.size(), 2 * frames.size());
         for (const Bytes& w : writes) EXPECT_TRUE(DecodeFrames(w).empty()) << "a write held a whole frame";
         EXPECT_TRUE(SameFrames(frames, HealthyFrames(7, {0})));
     }},
    {SimFault::Flood,
     [](FaultRig& rig) {
         rig.Serial(0);
         // No time passes, yet every pump brings another batch.
         for (int i = 0; i < 3; ++i) {
             EXPECT_EQ(DecodeFrames(Join(rig.Serial(0))).size(), size_t(SimSerialFace::kFloodBatch));
         }
     }},
    {SimFault::Unplugged,
     [](FaultRig& rig) {
         uint8_t buffer[65] = {};
         EXPECT_EQ(rig.device->Write(buffer, sizeof buffer), -1);
         EXPECT_EQ(rig.device->Read(buffer, 64, 100), -1);
         EXPECT_TRUE(rig.backend.Enumerate().empty());
         EXPECT_EQ(rig.backend.OpenPath(SimHidBackend::kBridgePath), nullptr);

         // Plugged in again: the old handle stays dead, a new one works.
         rig.board->Faults().Set(SimFault::Unplugged, false);
         EXPECT_EQ(rig.device->Write(buffer, sizeof buffer), -1);
         rig.device = rig.backend.OpenPath(SimHidBackend::kBridgePath);
         ASSERT_NE(rig.device, nullptr);
         Bytes reply;
         EXPECT_EQ(rig.Ask(0x63, 0, 4, reply), 64);

         // On the serial line the fault hangs up the open tty.
         SimSerialPty pty;
         ASSERT_TRUE(pty.Start(rig.board));
         const int fd = open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
         ASSERT_GE(fd, 0);
         rig.board->Faults().Set(SimFault::Unplugged, true);
         pollfd pfd{fd, POLLIN, 0};
         EXPECT_EQ(poll(&pfd, 1, 2000), 1);
         EXPECT_TRUE(pfd.revents & POLLHUP);
         close(fd);
     }},
    {SimFault::StoresOther,
     [](FaultRig& rig) {
         // Four channels: the fourth keeps its threshold one lower, on either face; the others as written.
         ASSERT_TRUE(rig.Send(0x60, 0, 0x300E, {0x03, 0x28, 0x01, 0xFF, 0x02, 0x50, 0x09, 0x5A}));
         EXPECT_EQ(rig.board->ParameterBlock()[5], 0x50);
         EXPECT_EQ(rig.board->ParameterBlock()[7], 0x59);
         const Bytes written = {0x55, 0x56, 0x0A, 0x03, 0x03, 0x00, 0x07, 0x00, 0x40, 0x00,
                                0x55, 0x56, 0x0A, 0x03, 0x00, 0x00, 0x05, 0x00, 0x32, 0x00, 0x55, 0x56, 0x04, 0x04};
         rig.face.HostBytes(written.data(), written.size());
         EXPECT_EQ(rig.board->Threshold(3), 0x3F);
         EXPECT_EQ(rig.board->Threshold(0), 0x32);
         // The test's own setting of the block is not a write from the host.
         rig.board->SetParameters(3, 1, 70);
         EXPECT_EQ(rig.board->Threshold(3), 70);
     }},
};

TEST(SimFaults, EachFaultDoesWhatItsNameSays) {
    for (const FaultCase& c : kCases) {
        SCOPED_TRACE(SimFaultName(c.fault));
        FaultRig rig;
        rig.board->Faults().Set(c.fault, true);
        c.check(rig);
    }
}

TEST(SimFaults, NamesRoundTripAndUnknownNamesAreRefused) {
    for (int i = 0; i < kSimFaultCount; ++i) {
        const auto fault = static_cast<SimFault>(i);
        SimFault parsed{};
        ASSERT_TRUE(SimFaultFromName(SimFaultName(fault), parsed)) << SimFaultName(fault);
        EXPECT_EQ(parsed, fault);
    }
    SimFault parsed{};
    EXPECT_FALSE(SimFaultFromName("unplugged-twice", parsed));
}

}  // namespace
