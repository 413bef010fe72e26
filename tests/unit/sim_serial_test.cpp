// The simulated board's serial face, by itself and on a real pseudo-terminal.
#include "sim/SimSerialFace.h"
#include "sim/SimSerialPty.h"
#include "sim_test_helpers.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using simtest::Bytes;
using simtest::DecodeFrames;
using simtest::Frame;
using simtest::Join;

namespace {

// Exercises the simulated board's serial protocol twice: by handing bytes straight to the face and
// pumping it at chosen times, then over a pseudo-terminal opened from the slave side. In the first
// half time is just the number given to Pump, so frame counts and samples can be compared exactly;
// in the second the tests wait on real deadlines. The board is shared with the face or the pty, so
// bytes sent on one side can be checked against board state on the other. Nothing streams until
// the start frame below has been sent.
const Bytes kStart = {0x55, 0x56, 0x06, 0x00, 0x00, 0x00};

class SimSerialFaceTest : public ::testing::Test {
protected:
    void Feed(const Bytes& bytes) { face.HostBytes(bytes.data(), bytes.size()); }
    Bytes PumpAt(uint64_t t) { return Join(face.Pump(t)); }

    std::shared_ptr<SimBoard> board = std::make_shared<SimBoard>(7);
    // Must stay declared after board: members are initialised in declaration order, and the face
    // is built from it.
    SimSerialFace face{board};
};

TEST_F(SimSerialFaceTest, StartSendsCountSettingsThenSamplesAtTheRate) {
    Feed(kStart);
    const Bytes first = PumpAt(1000);
    const Bytes header = {
        0x55, 0x56, 0x06, 0x06, 0x04, 0x00,                          // four channels
        0x55, 0x56, 0x0A, 0x05, 0x00, 0x00, 0x00, 0x00, 0x3C, 0x00,  // channel 1: key 0, 60
        0x55, 0x56, 0x0A, 0x05, 0x01, 0x00, 0x01, 0x00, 0x46, 0x00,  // channel 2: key 1, 70
        0x55, 0x56, 0x0A, 0x05, 0x02, 0x00, 0x02, 0x00, 0x50, 0x00,
        0x55, 0x56, 0x0A, 0x05, 0x03, 0x00, 0x03, 0x00, 0x5A, 0x00,
    };
    // The header is 6 + 4 * 10 = 46 bytes and one sample frame is due at once, so 56 in all. The
    // check is fatal because the iterators below would run past the end of a shorter reply.
    ASSERT_EQ(first.size(), header.size() + 10);
    EXPECT_TRUE(std::equal(header.begin(), header.end(), first.begin()));
    EXPECT_TRUE(board->InDebugMode());

    // 200 samples/s: the next 100 ms bring 20 frames, sampled every 5 ms.
    const Bytes more = PumpAt(1100);
    std::vector<Frame> frames = DecodeFrames(Bytes(first.begin() + header.size(), first.end()));
    const std::vector<Frame> later = DecodeFrames(more);
    frames.insert(frames.end(), later.begin(), later.end());
    // One frame at 1000 from the first pump, then 1005, 1010 .. 1100 from the second.
    ASSERT_EQ(frames.size(), 21u);
    bool sawNegative = false;
    bool sawTouch = false;
    for (size_t k = 0; k < frames.size(); ++k) {
        const uint64_t t = 1000 + 5 * k;
        EXPECT_EQ(frames[k].type, 7);
        EXPECT_EQ(frames[k].word1, 0);
        // Asking the board again for a past millisecond works because a sample depends on seed,
        // channel and time, not on how often it is read.
        EXPECT_EQ(frames[k].word2, board->SampleAt(0, t)) << t;
        EXPECT_EQ(frames[k].word3, board->TouchMaskAt(t)) << t;
    }
    // A long run meets touches and negative spikes, so sign and mask travel as the layout says.
    for (uint64_t t = 1100; t < 30000; t += 100) {
        for (const Frame& f : DecodeFrames(PumpAt(t))) {
            sawNegative = sawNegative || f.word2 < 0;
            sawTouch = sawTouch || f.word3 != 0;
        }
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawTouch);
}

// One host message sent after the start frame, and the state expected 50 ms later. Channel 0
// begins with mapping 0 and threshold 60, so those values mean that nothing was taken over.
struct HostFrameCase {
    const char* name;
    Bytes bytes;
    int index;  // streamed channel afterwards
    uint8_t mapping0;
    uint8_t threshold0;
    bool streaming;
};

TEST_F(SimSerialFaceTest, HostFramesInWholeAndInSingleBytes) {
    // A host frame is 55 56, its total length, a command, then little-endian words. 55 56 0A 03 00
    // 00 05 00 32 00 is ten bytes, command 3, index 0, mapping 5, threshold 0x32 = 50; it takes
    // effect only with the four-byte command 4. In the stray-byte case the second 55 must still be
    // able to open a header.
    const HostFrameCase cases[] = {
        {"select the third channel", {0x55, 0x56, 0x06, 0x02, 0x02, 0x00}, 2, 0, 60, true},
        {"select past the count", {0x55, 0x56, 0x06, 0x02, 0x04, 0x00}, 0, 0, 60, true},
        {"select after stray bytes", {0x00, 0x55, 0x55, 0x56, 0x06, 0x02, 0x01, 0x00}, 1, 0, 60, true},
        {"parameters are staged", {0x55, 0x56, 0x0A, 0x03, 0x00, 0x00, 0x05, 0x00, 0x32, 0x00}, 0, 0, 60, true},
        {"parameters taken on done",
         {0x55, 0x56, 0x0A, 0x03, 0x00, 0x00, 0x05, 0x00, 0x32, 0x00, 0x55, 0x56, 0x04, 0x04}, 0, 5, 50, true},
        {"parameter for index 10 ignored",
         {0x55, 0x56, 0x0A, 0x03, 0x0A, 0x00, 0x05, 0x00, 0x32, 0x00, 0x55, 0x56, 0x04, 0x04}, 0, 0, 60, true},
        {"done with a wrong length ignored",
         {0x55, 0x56, 0x0A, 0x03, 0x00, 0x00, 0x05, 0x00, 0x32, 0x00, 0x55, 0x56, 0x05, 0x04, 0x00}, 0, 0, 60,
         true},
        {"unknown command ignored", {0x55, 0x56, 0x06, 0x09, 0x02, 0x00}, 0, 0, 60, true},
        {"stop", {0x55, 0x56, 0x04, 0x01}, 0, 0, 60, false},
    };
    for (const HostFrameCase& c : cases) {
        // Single bytes prove that a partly received frame is kept from one HostBytes call to the
        // next.
        for (bool byteByByte : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byteByByte ? ", one byte at a time" : ", whole"));
            // Each pass gets a new board and face, so neither staged parameters nor streaming
            // state leak into the next; the board comes first because the face takes it.
            board = std::make_shared<SimBoard>(7);
            face = SimSerialFace(board);
            Feed(kStart);
            // Takes the settings and the sample for time 0 off the line, leaving only 5, 10 .. 50
            // for the next pump: ten frames.
            PumpAt(0);
            if (byteByByte) {
                for (uint8_t b : c.bytes) face.HostBytes(&b, 1);
            } else {
                Feed(c.bytes);
            }
            const std::vector<Frame> frames = DecodeFrames(PumpAt(50));
            EXPECT_EQ(board->CurrentChannelIndex(), c.index);
            EXPECT_EQ(board->Mapping(0), c.mapping0);
            EXPECT_EQ(board->Threshold(0), c.threshold0);
            EXPECT_EQ(face.Streaming(), c.streaming);
            EXPECT_EQ(frames.size(), c.streaming ? 10u : 0u);
            for (const Frame& f : frames) EXPECT_EQ(f.word1, c.index);
        }
    }
}

TEST_F(SimSerialFaceTest, RestartSendsTheSettingsAgainWithNewValues) {
    Feed(kStart);
    PumpAt(0);
    // Two frames in one feed: index 1 gets mapping word 0x0107 and threshold 0xC8 = 200, then
    // command 4 applies them.
    Feed({0x55, 0x56, 0x0A, 0x03, 0x01, 0x00, 0x07, 0x01, 0xC8, 0x00, 0x55, 0x56, 0x04, 0x04});
    Feed({0x55, 0x56, 0x04, 0x01});
    EXPECT_TRUE(PumpAt(100).empty());
    Feed(kStart);
    const std::vector<Frame> frames = DecodeFrames(PumpAt(200));
    // The count frame is followed by the settings in channel order, so index 1 is described by
    // frames[2].
    ASSERT_GE(frames.size(), 5u);
    EXPECT_EQ(frames[0].type, 6);
    EXPECT_EQ(frames[2].type, 5);
    EXPECT_EQ(frames[2].word1, 1);
    EXPECT_EQ(frames[2].word2, 0x07);  // only the mapping's low byte is kept
    EXPECT_EQ(frames[2].word3, 200);
}

// The slave side of a started pty, opened as the program would: raw, no controlling terminal.
class SimSerialPtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in here skips the test body but not TearDown, which is why fd starts at
        // -1 and is checked before closing.
        ASSERT_TRUE(pty.Start(board));
        ASSERT_EQ(pty.SlavePath().rfind("/dev/pts/", 0), 0u) << pty.SlavePath();
        fd = open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        termios settings{};
        ASSERT_EQ(tcgetattr(fd, &settings), 0);
        // Without raw mode the terminal layer could echo, translate or hold back bytes until a
        // line end, which would spoil a binary protocol.
        cfmakeraw(&settings);
        ASSERT_EQ(tcsetattr(fd, TCSANOW, &settings), 0);
    }
    void TearDown() override {
        if (fd >= 0) close(fd);
        pty.Stop();
    }

    // Reads what arrives until the condition on all bytes so far holds or the time is up.
    // False when the line hung up.
    bool ReadUntil(Bytes& got, const std::function<bool(const Bytes&)>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        bool hungUp = false;
        simtest::WaitFor(
            [&] {
                uint8_t buffer[512];
                const ssize_t n = read(fd, buffer, sizeof buffer);
                if (n > 0) got.insert(got.end(), buffer, buffer + n);
                // EAGAIN only means that nothing has arrived yet on the non-blocking descriptor;
                // end of file or another error is taken as the hang-up.
                if (n == 0 || (n < 0 && errno != EAGAIN)) hungUp = true;
                return hungUp || done(got);
            },
            timeout);
        // A timeout also gives true, since the line is still up; callers that need the data look
        // at got.
        return !hungUp;
    }

    std::shared_ptr<SimBoard> board = std::make_shared<SimBoard>(3);
    SimSerialPty pty;
    int fd = -1;
};

TEST_F(SimSerialPtyTest, StreamsAfterStartAndHangsUpWhenUnplugged) {
    Bytes got;
    ASSERT_EQ(write(fd, kStart.data(), kStart.size()), 6);
    ASSERT_TRUE(ReadUntil(got, [](const Bytes& b) { return DecodeFrames(b).size() >= 15; }));
    const std::vector<Frame> frames = DecodeFrames(got);
    ASSERT_GE(frames.size(), 15u);
    EXPECT_EQ(frames[0].type, 6);
    EXPECT_EQ(frames[0].word1, 4);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(frames[i].type, 5);
    for (size_t i = 5; i < frames.size(); ++i) EXPECT_EQ(frames[i].type, 7);

    const Bytes select = {0x55, 0x56, 0x06, 0x02, 0x03, 0x00};
    ASSERT_EQ(write(fd, select.data(), select.size()), 6);
    ASSERT_TRUE(simtest::WaitFor([&] { return board->CurrentChannelIndex() == 3; }, std::chrono::seconds(20)));

    pty.Unplug();
    pollfd pfd{fd, POLLIN, 0};
    ASSERT_EQ(poll(&pfd, 1, 1000), 1);
    EXPECT_TRUE(pfd.revents & POLLHUP);
    got.clear();
    EXPECT_FALSE(ReadUntil(got, [](const Bytes&) { return false; }));
    EXPECT_FALSE(pty.Running());

    // The pulled terminal's name stays taken: opening it fails, and a terminal made meanwhile (here
    // or by any other program) gets another name, so a program that tries the old name again never
    // reaches some other board. The host lets go of the line first, as the program does.
    close(fd);
    fd = -1;
    EXPECT_EQ(open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK), -1);
    SimSerialPty next;
    ASSERT_TRUE(next.Start(std::make_shared<SimBoard>(4)));
    EXPECT_NE(next.SlavePath(), pty.SlavePath());
}

TEST_F(SimSerialPtyTest, StaysSilentUntilStartedAndSurvivesTheHostReopening) {
    Bytes got;
    // Nothing before a start frame.
    ReadUntil(got, [](const Bytes&) { return false; }, std::chrono::seconds(1));
    EXPECT_TRUE(got.empty());
    close(fd);
    fd = open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, kStart.data(), kStart.size()), 6);
    EXPECT_TRUE(ReadUntil(got, [](const Bytes& b) { return DecodeFrames(b).size() >= 6; }));
}

}  // namespace
