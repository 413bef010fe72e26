// The serial link on a pseudo-terminal the test creates: the test holds the master side as the
// board would, the port under test opens the slave path. No serial device of the machine is used.
#include "device/LinuxBaudRate.h"
#include "device/SerialPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds timeout = 20000ms)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Chunks handed on by the reader, and hang-ups reported.
struct Received {
    std::mutex lock;
    std::vector<Bytes> chunks;
    int lost = 0;

    size_t Total()
    {
        std::lock_guard<std::mutex> guard(lock);
        size_t total = 0;
        for (const Bytes& chunk : chunks)
            total += chunk.size();
        return total;
    }
    int Lost()
    {
        std::lock_guard<std::mutex> guard(lock);
        return lost;
    }
};

class DeviceSerialPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[256] = {};
        ASSERT_EQ(openpty(&m_master, &m_slave, name, nullptr, nullptr), 0);
        m_slavePath = name;
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    }

    void TearDown() override
    {
        m_port.Close();
        CloseMaster();
        if (m_slave >= 0)
            close(m_slave);
    }

    void CloseMaster()
    {
        if (m_master >= 0)
            close(m_master);
        m_master = -1;
    }

    bool OpenPort(int baud = 115200) { return m_port.Open(m_slavePath, baud, 'N', 8, 1); }

    void ListenOnPort()
    {
        m_port.SetReceivers(
            [this](const uint8_t* data, size_t size) {
                std::lock_guard<std::mutex> guard(m_received.lock);
                m_received.chunks.emplace_back(data, data + size);
            },
            [this] {
                std::lock_guard<std::mutex> guard(m_received.lock);
                ++m_received.lost;
            });
    }

    void WriteMaster(const Bytes& bytes)
    {
        ASSERT_EQ(write(m_master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Everything the port wrote, collected until count bytes are in or the time is up.
    Bytes ReadMaster(size_t count)
    {
        Bytes got;
        WaitFor([&] {
            uint8_t buffer[256];
            const ssize_t n = read(m_master, buffer, sizeof buffer);
            if (n > 0)
                got.insert(got.end(), buffer, buffer + n);
            return got.size() >= count;
        });
        return got;
    }

    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
    SerialPort m_port;
    Received m_received;
};

TEST_F(DeviceSerialPortTest, OpensWithTheGivenRateAndFraming)
{
    struct Case {
        int baud;
        char parity;
        int dataBits;
        int stopBits;
        tcflag_t framing;
    };
    const Case cases[] = {
        {115200, 'N', 8, 1, CS8},
        {250000, 'N', 8, 1, CS8},  // no termios constant: set through termios2
        {31250, 'N', 8, 2, CS8 | CSTOPB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.baud << " " << c.parity << c.dataBits << c.stopBits);
        ASSERT_TRUE(m_port.Open(m_slavePath, c.baud, c.parity, c.dataBits, c.stopBits));
        EXPECT_TRUE(m_port.IsOpen());

        // The settings live on the tty, so the test's own descriptor of it sees them.
        EXPECT_EQ(serialos::ReadOutputBaud(m_slave), c.baud);
        termios tio{};
        ASSERT_EQ(tcgetattr(m_slave, &tio), 0);
        EXPECT_EQ(tio.c_cflag & (CSIZE | PARENB | PARODD | CSTOPB), c.framing);
        EXPECT_TRUE(tio.c_cflag & CLOCAL);
        EXPECT_TRUE(tio.c_cflag & CREAD);
        EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO)) << "raw mode";
        EXPECT_FALSE(tio.c_oflag & OPOST) << "raw mode";
        m_port.Close();
        EXPECT_FALSE(m_port.IsOpen());
    }
}

TEST_F(DeviceSerialPortTest, RefusedOpenLeavesNothingOpen)
{
    struct Case {
        const char* name;
        std::string device;
        int baud;
        char parity;
        int dataBits;
        int stopBits;
    };
    const Case cases[] = {
        {"baud 0", m_slavePath, 0, 'N', 8, 1},
        {"negative baud", m_slavePath, -9600, 'N', 8, 1},
        {"unknown parity", m_slavePath, 115200, 'X', 8, 1},
        {"9 data bits", m_slavePath, 115200, 'N', 9, 1},
        {"3 stop bits", m_slavePath, 115200, 'N', 8, 3},
        // A pseudo-terminal keeps only 8 data bits without parity, as a USB adapter without
        // parity support would: the port must not pretend the framing took.
        {"framing the driver drops", m_slavePath, 9600, 'E', 7, 1},
        {"absent device", "/dev/touchtuner-no-such-port", 115200, 'N', 8, 1},
        {"not a tty", "/dev/null", 115200, 'N', 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(m_port.Open(c.device, c.baud, c.parity, c.dataBits, c.stopBits));
        EXPECT_FALSE(m_port.IsOpen());
        EXPECT_FALSE(m_port.Write(reinterpret_cast<const uint8_t*>("x"), 1));
        // No lock or descriptor is left behind: a proper open still succeeds.
        SerialPort other;
        EXPECT_TRUE(other.Open(m_slavePath, 115200, 'N', 8, 1));
    }
}

TEST_F(DeviceSerialPortTest, SecondOpenOfTheSamePortFailsUntilTheFirstCloses)
{
    ASSERT_TRUE(OpenPort());
    SerialPort second;
    EXPECT_FALSE(second.Open(m_slavePath, 115200, 'N', 8, 1));
    EXPECT_FALSE(second.IsOpen());

    m_port.Close();
    EXPECT_TRUE(second.Open(m_slavePath, 115200, 'N', 8, 1));
}

TEST_F(DeviceSerialPortTest, SentFrameArrivesWhole)
{
    ASSERT_TRUE(OpenPort());
    uint8_t frame[kMaxFrameBytes];
    const size_t frameSize = EncodeSerialFrame(MakeChannelParamFrame(0, 5, 50), frame);
    EXPECT_TRUE(m_port.Write(frame, frameSize));
    EXPECT_EQ(ReadMaster(10), (Bytes{0x55, 0x56, 0x0A, 0x03, 0x00, 0x00, 0x05, 0x00, 0x32, 0x00}));

    // A write larger than the pty's buffer goes out whole once the other side drains it.
    Bytes big(20000);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 7);
    std::thread drain([&] { EXPECT_EQ(ReadMaster(big.size()), big); });
    EXPECT_TRUE(m_port.Write(big.data(), big.size()));
    drain.join();
}

TEST_F(DeviceSerialPortTest, WaitingBytesAreHandedOnInChunksOfAtMost100)
{
    struct Case {
        size_t count;
        std::vector<size_t> chunkSizes;
    };
    const Case cases[] = {{250, {100, 100, 50}}, {7, {7}}, {100, {100}}};
    ListenOnPort();
    ASSERT_TRUE(OpenPort());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " bytes");
        {
            std::lock_guard<std::mutex> guard(m_received.lock);
            m_received.chunks.clear();
        }
        Bytes sent(c.count);
        for (size_t i = 0; i < sent.size(); ++i)
            sent[i] = static_cast<uint8_t>(i + c.count);
        // All bytes waiting before the reader counts them, so one count covers them all.
        WriteMaster(sent);
        ASSERT_TRUE(WaitFor([&] { return m_port.BytesWaiting() == c.count; }));
        ASSERT_TRUE(m_port.StartReader());
        ASSERT_TRUE(WaitFor([&] { return m_received.Total() == c.count; }));
        m_port.StopReader();

        std::lock_guard<std::mutex> guard(m_received.lock);
        std::vector<size_t> sizes;
        Bytes joined;
        for (const Bytes& chunk : m_received.chunks) {
            sizes.push_back(chunk.size());
            joined.insert(joined.end(), chunk.begin(), chunk.end());
        }
        EXPECT_EQ(sizes, c.chunkSizes);
        EXPECT_EQ(joined, sent);
    }
}

TEST_F(DeviceSerialPortTest, ReaderStartsOnceAndStopJoinsIt)
{
    ListenOnPort();
    EXPECT_FALSE(m_port.StartReader()) << "no reader without an open port";
    ASSERT_TRUE(OpenPort());

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        ASSERT_TRUE(m_port.StartReader());
        EXPECT_TRUE(m_port.ReaderRunning());
        EXPECT_FALSE(m_port.StartReader()) << "a second reader must not run beside the first";
        EXPECT_TRUE(m_port.StopReader());
        EXPECT_FALSE(m_port.ReaderRunning()) << "StopReader returns only once the reader ended";
    }
    EXPECT_TRUE(m_port.StopReader()) << "stopping a stopped reader is harmless";

    // The restarted reader still delivers.
    ASSERT_TRUE(m_port.StartReader());
    WriteMaster({1, 2, 3});
    EXPECT_TRUE(WaitFor([&] { return m_received.Total() == 3; }));
}

TEST_F(DeviceSerialPortTest, HangUpEndsTheReaderAndIsReportedOnce)
{
    ListenOnPort();
    ASSERT_TRUE(OpenPort());
    ASSERT_TRUE(m_port.StartReader());
    WriteMaster({1, 2, 3});
    ASSERT_TRUE(WaitFor([&] { return m_received.Total() == 3; }));

    CloseMaster();  // the adapter is pulled
    ASSERT_TRUE(WaitFor([&] { return !m_port.ReaderRunning(); }));
    EXPECT_EQ(m_received.Lost(), 1);

    // The port can be closed and the reader is not restarted by itself.
    m_port.Close();
    EXPECT_FALSE(m_port.IsOpen());
    EXPECT_EQ(m_received.Lost(), 1);
}

} // namespace
