// The HID bridge link through its OS seam: report layouts byte for byte, discovery, failures.
#include "device/UsbMassStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

namespace {

using Report = std::vector<uint8_t>;

// Everything written to and read from the fake devices, in order, across all opens.
struct HidLog {
    std::mutex lock;
    std::vector<std::pair<std::string, Report>> writes;  // (path, report)
    std::vector<std::string> opened;
    std::vector<std::pair<size_t, int>> reads;  // (size asked, time limit)
};

class FakeHidDevice : public HidDevice {
public:
    FakeHidDevice(std::string path, HidLog& log, Report reply, int readResult,
                  std::chrono::microseconds writePause, int staleReports)
        : m_path(std::move(path)), m_log(log), m_reply(std::move(reply)), m_readResult(readResult),
          m_writePause(writePause), m_staleReports(staleReports)
    {
    }

    int Write(const uint8_t* report, size_t size) override
    {
        {
            std::lock_guard<std::mutex> lock(m_log.lock);
            m_log.writes.emplace_back(m_path, Report(report, report + size));
        }
        // Holds the transfer open for a moment, as USB does, so that an unguarded second
        // exchange has room to slip in between two reports.
        std::this_thread::sleep_for(m_writePause);
        return static_cast<int>(size);
    }

    int Read(uint8_t* data, size_t size, int timeoutMs) override
    {
        // A look without waiting sees only replies that came after their exchange gave up.
        if (timeoutMs == 0) {
            if (m_staleReports == 0)
                return 0;
            --m_staleReports;
            std::fill_n(data, size, 0xDD);
            return static_cast<int>(size);
        }
        {
            std::lock_guard<std::mutex> lock(m_log.lock);
            m_log.reads.emplace_back(size, timeoutMs);
        }
        if (m_readResult <= 0)
            return m_readResult;
        const size_t n = std::min(size, m_reply.size());
        std::copy_n(m_reply.begin(), n, data);
        return static_cast<int>(n);
    }

private:
    std::string m_path;
    HidLog& m_log;
    Report m_reply;
    int m_readResult;
    std::chrono::microseconds m_writePause;
    int m_staleReports;
};

class FakeHidBackend : public HidBackend {
public:
    std::vector<HidDeviceInfo> devices;
    std::set<std::string> refusedPaths;
    Report reply;
    int readResult = 1;  // > 0: the reply; 0: time-out; < 0: device gone
    std::chrono::microseconds writePause{0};
    int staleReports = 0;  // late replies already queued when a device is opened
    HidLog log;

    std::vector<HidDeviceInfo> Enumerate() override { return devices; }

    std::unique_ptr<HidDevice> OpenPath(const std::string& path) override
    {
        if (refusedPaths.count(path))
            return nullptr;
        {
            std::lock_guard<std::mutex> lock(log.lock);
            log.opened.push_back(path);
        }
        return std::make_unique<FakeHidDevice>(path, log, reply, readResult, writePause, staleReports);
    }
};

constexpr uint16_t kVid = UsbMassStorage::kBridgeVendorId;
constexpr uint16_t kPid = UsbMassStorage::kBridgeProductId;

Report CountingReply()
{
    Report reply(64);
    for (size_t i = 0; i < reply.size(); ++i)
        reply[i] = static_cast<uint8_t>(0xA0 + i);
    return reply;
}

class DeviceHidTest : public ::testing::Test {
protected:
    DeviceHidTest() : m_backend(std::make_shared<FakeHidBackend>()), m_link(m_backend)
    {
        m_backend->reply = CountingReply();
    }

    std::shared_ptr<FakeHidBackend> m_backend;
    UsbMassStorage m_link;
};

// The command block every report of the layout test starts from.
constexpr uint8_t kOpcode = 0x47;
constexpr uint16_t kArgument = 0x1234;
constexpr uint32_t kAddress = 0x300E;
constexpr uint8_t kAuxByte = 0x5A;
constexpr uint32_t kAuxWord = 0x11223344;

Report ExpectedCommandReport(uint8_t direction, uint16_t length)
{
    Report r(65, 0);
    r[1] = direction;
    r[2] = static_cast<uint8_t>(length);
    r[3] = 12;
    r[4] = kOpcode;
    r[5] = 0x12;
    r[6] = 0x34;
    r[7] = 0x0E;
    r[8] = 0x30;
    r[11] = static_cast<uint8_t>(length);
    r[20] = kAuxByte;
    r[21] = 0x44;
    r[22] = 0x33;
    r[23] = 0x22;
    r[24] = 0x11;
    return r;
}

TEST_F(DeviceHidTest, ReportLayoutsAndReplyCopy)
{
    struct Case {
        uint16_t length;
        size_t moved;  // payload bytes that travel: the length limited to 64
    };
    const Case cases[] = {{4, 4}, {0, 0}, {2, 2}, {100, 64}};

    m_backend->devices = {{kVid, kPid, "bridge", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length);
        m_backend->log.writes.clear();
        m_backend->log.reads.clear();

        // Device to host: one command report, one response read into bytes 1..64.
        ASSERT_TRUE(m_link.Open());
        std::vector<uint8_t> data(100, 0xEE);
        ASSERT_TRUE(m_link.ReadCommand(kOpcode, kArgument, kAddress, c.length, data.data(),
                                       kAuxByte, kAuxWord));
        ASSERT_EQ(m_backend->log.writes.size(), 1u);
        EXPECT_EQ(m_backend->log.writes[0].second, ExpectedCommandReport(1, c.length));
        ASSERT_EQ(m_backend->log.reads.size(), 1u);
        EXPECT_EQ(m_backend->log.reads[0], std::make_pair(size_t{64}, 100));
        std::vector<uint8_t> expectedData(100, 0xEE);
        std::copy_n(m_backend->reply.begin(), c.moved, expectedData.begin());
        EXPECT_EQ(data, expectedData) << "exactly the first n reply bytes are copied";

        // Host to device: the command report, then the same buffer with bytes 1..n as payload.
        m_backend->log.writes.clear();
        std::vector<uint8_t> payload(100);
        for (size_t i = 0; i < payload.size(); ++i)
            payload[i] = static_cast<uint8_t>(0x10 + i);
        ASSERT_TRUE(m_link.WriteCommand(kOpcode, kArgument, kAddress, c.length, payload.data(),
                                        kAuxByte, kAuxWord));
        ASSERT_EQ(m_backend->log.writes.size(), 2u);
        const Report command = ExpectedCommandReport(2, c.length);
        EXPECT_EQ(m_backend->log.writes[0].second, command);
        Report dataReport = command;
        std::copy_n(payload.begin(), c.moved, dataReport.begin() + 1);
        EXPECT_EQ(m_backend->log.writes[1].second, dataReport);
    }
}

TEST_F(DeviceHidTest, TwoBytePayloadKeepsBlockLengthAndOpcodeBehindIt)
{
    m_backend->devices = {{kVid, kPid, "bridge", ""}};
    const uint8_t payload[2] = {0x01, 0x02};
    ASSERT_TRUE(m_link.WriteCommand(0x64, 0, 0, 2, payload, 0, 0));
    ASSERT_EQ(m_backend->log.writes.size(), 2u);
    const Report& data = m_backend->log.writes[1].second;
    ASSERT_EQ(data.size(), 65u);
    EXPECT_EQ(data[0], 0);
    EXPECT_EQ(data[1], 0x01);
    EXPECT_EQ(data[2], 0x02);
    EXPECT_EQ(data[3], 12);
    EXPECT_EQ(data[4], 0x64);
}

TEST_F(DeviceHidTest, DiscoveryChoosesTheFirstSelectedBridgeThatOpens)
{
    struct Case {
        const char* name;
        std::vector<HidDeviceInfo> devices;
        std::set<std::string> refused;
        std::string choice;  // serial number or path; empty: the first found
        bool found;
        std::vector<std::string> opened;  // paths opened, in order
    };
    const std::vector<HidDeviceInfo> twoBridges = {{kVid, kPid, "first", "SN-A"}, {kVid, kPid, "second", "SN-B"}};
    const Case cases[] = {
        {"other product skipped", {{kVid, 0x1234, "other", ""}, {kVid, kPid, "bridge", ""}}, {}, "", true,
         {"bridge"}},
        {"first of two bridges", twoBridges, {}, "", true, {"first"}},
        {"second chosen by serial number", twoBridges, {}, "SN-B", true, {"second"}},
        {"second chosen by path", twoBridges, {}, "second", true, {"second"}},
        {"chosen bridge absent", twoBridges, {}, "SN-C", false, {}},
        {"chosen bridge busy: no other taken", twoBridges, {"second"}, "SN-B", false, {}},
        {"other product with the chosen serial skipped", {{kVid, 0x1234, "other", "SN-B"}}, {}, "SN-B", false, {}},
        {"bridge that cannot open passed over", {{kVid, kPid, "busy", ""}, {kVid, kPid, "free", ""}},
         {"busy"}, "", true, {"free"}},
        {"no bridge", {{kVid, 0x1234, "other", ""}, {0x1234, kPid, "foreign", ""}}, {}, "", false, {}},
        {"nothing present", {}, {}, "", false, {}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto backend = std::make_shared<FakeHidBackend>();
        backend->devices = c.devices;
        backend->refusedPaths = c.refused;
        UsbMassStorage link(backend);
        link.SelectBridge(c.choice);

        const uint8_t payload[1] = {0};
        EXPECT_EQ(link.WriteCommand(0x64, 0, 0, 1, payload, 0, 0), c.found);
        EXPECT_EQ(backend->log.opened, c.opened);
        if (c.found) {
            ASSERT_EQ(backend->log.writes.size(), 2u);
            EXPECT_EQ(backend->log.writes[0].first, c.opened.back());
        } else {
            EXPECT_TRUE(backend->log.writes.empty()) << "nothing may be sent without a bridge";
        }
    }
}

TEST_F(DeviceHidTest, EveryWriteCommandBindsToTheBridgePresentNow)
{
    const uint8_t payload[1] = {0};
    m_backend->devices = {{kVid, kPid, "before", ""}};
    ASSERT_TRUE(m_link.WriteCommand(0x64, 0, 0, 1, payload, 0, 0));

    // Unplugged and plugged in again under a new path.
    m_backend->devices = {{kVid, kPid, "after", ""}};
    ASSERT_TRUE(m_link.WriteCommand(0x64, 0, 0, 1, payload, 0, 0));
    ASSERT_EQ(m_backend->log.writes.size(), 4u);
    EXPECT_EQ(m_backend->log.writes[2].first, "after");
    EXPECT_EQ(m_backend->log.writes[3].first, "after");
}

TEST_F(DeviceHidTest, ReadCommandFailsWhenUnboundOrTheReplyNeverComes)
{
    m_backend->devices = {{kVid, kPid, "bridge", ""}};
    uint8_t data[4] = {0xEE, 0xEE, 0xEE, 0xEE};

    // No discovery of its own: unbound means failure with nothing written.
    EXPECT_FALSE(m_link.ReadCommand(0x62, 0, 0, 4, data, 0, 0));
    EXPECT_EQ(m_link.ReadCommandResult(0x62, 0, 0, 4, data, 0, 0), ReadResult::Gone);
    EXPECT_TRUE(m_backend->log.writes.empty());

    // Bound, then closed again.
    ASSERT_TRUE(m_link.Open());
    m_link.Close();
    EXPECT_FALSE(m_link.ReadCommand(0x62, 0, 0, 4, data, 0, 0));
    EXPECT_TRUE(m_backend->log.writes.empty());

    struct Case {
        const char* name;
        int readResult;
        ReadResult seen;  // what the session is told: only a gone bridge is lost at once
    };
    for (const Case& c : {Case{"silent bridge (time-out)", 0, ReadResult::TimedOut},
                          Case{"bridge gone", -1, ReadResult::Gone}}) {
        SCOPED_TRACE(c.name);
        m_backend->readResult = c.readResult;
        ASSERT_TRUE(m_link.Open());
        EXPECT_FALSE(m_link.ReadCommand(0x62, 0, 0, 4, data, 0, 0));
        EXPECT_EQ(m_link.ReadCommandResult(0x62, 0, 0, 4, data, 0, 0), c.seen);
        EXPECT_EQ(data[0], 0xEE) << "a failed exchange copies nothing";
    }
}

TEST_F(DeviceHidTest, ALateReplyIsNeverTakenForTheNextAnswer)
{
    // Replies that arrived after their exchange timed out wait in the input queue.
    m_backend->devices = {{kVid, kPid, "bridge", ""}};
    m_backend->staleReports = 3;
    ASSERT_TRUE(m_link.Open());
    uint8_t data[4] = {};
    ASSERT_TRUE(m_link.ReadCommand(0x62, 0, 0, 4, data, 0, 0));
    EXPECT_EQ(data[0], 0xA0);
    EXPECT_EQ(data[3], 0xA3);
}

TEST_F(DeviceHidTest, ExchangesFromTwoThreadsNeverInterleave)
{
    // The poll thread reads samples while the GUI thread sends a command: each exchange must keep
    // its two reports together, or the bridge pairs a data report with the wrong command.
    m_backend->devices = {{kVid, kPid, "bridge", ""}};
    m_backend->writePause = std::chrono::microseconds(100);
    ASSERT_TRUE(m_link.Open());
    constexpr int kRounds = 300;

    std::thread poller([this] {
        uint8_t data[8];
        for (int i = 0; i < kRounds; ++i)
            m_link.ReadCommand(0x62, 0, 0, 8, data, 0, 0);
    });
    const uint8_t payload[2] = {1, 2};
    for (int i = 0; i < kRounds; ++i)
        EXPECT_TRUE(m_link.WriteCommand(0x64, 0, 0, 2, payload, 0, 0));
    poller.join();

    // Host-to-device command reports (direction 2) must be followed by their data report.
    const auto& writes = m_backend->log.writes;
    int commands = 0;
    for (size_t i = 0; i < writes.size(); ++i) {
        const Report& r = writes[i].second;
        if (r[1] == 2 && r[4] == 0x64 && r[3] == 12) {
            ++commands;
            ASSERT_LT(i + 1, writes.size());
            const Report& next = writes[i + 1].second;
            EXPECT_TRUE(next[1] == 1 && next[2] == 2 && next[4] == 0x64)
                << "data report expected right after the command report at " << i;
        }
    }
    EXPECT_EQ(commands, kRounds);
}

} // namespace
