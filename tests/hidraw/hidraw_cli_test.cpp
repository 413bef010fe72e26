// touchtuner-cli on the USB link, unchanged, through hidapi's hidraw backend and libudev: the bridges
// are simulated boards behind fake sysfs entries and socket-backed hidraw nodes.
#include "FakeHidrawBus.h"
#include "HidrawTestSetup.h"

#include "cli_process.h"
#include "sim/SimController.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

using clitest::CliOutcome;
using clitest::CliProcess;
using clitest::Lines;
using clitest::RunCli;
using clitest::TempFolder;

namespace {

const FakeUsbHid kBridge{0x0483, 0xE75E, "SIM0001", "Touch", "Bridge"};
const FakeUsbHid kSecondBridge{0x0483, 0xE75E, "SIM0002", "Touch", "Bridge"};
// The same vendor, another product: never to be taken for a bridge.
const FakeUsbHid kOtherDevice{0x0483, 0x1234, "OTHER01", "Touch", "Keypad"};

struct Channel {
    int mapping;
    int threshold;
};

std::shared_ptr<SimBoard> MakeBoard(const std::vector<Channel>& table, uint64_t seed)
{
    auto board = std::make_shared<SimBoard>(seed);
    board->SetChannelCount(static_cast<int>(table.size()));
    for (size_t i = 0; i < table.size(); ++i)
        board->SetParameters(static_cast<int>(i), static_cast<uint8_t>(table[i].mapping),
                             static_cast<uint8_t>(table[i].threshold));
    return board;
}

std::vector<Channel> BoardTable(const SimBoard& board)
{
    std::vector<Channel> table;
    for (int i = 0; i < board.ChannelCount(); ++i)
        table.push_back({board.Mapping(i), board.Threshold(i)});
    return table;
}

// The table as `read --json` prints it, with channel 1 streamed.
std::string TableJson(const std::vector<Channel>& table)
{
    std::string json = "{\"channels\":[";
    for (size_t i = 0; i < table.size(); ++i) {
        json += (i > 0 ? "," : "") + std::string("{\"channel\":") + std::to_string(i + 1) +
                ",\"mapping\":" + std::to_string(table[i].mapping) +
                ",\"threshold\":" + std::to_string(table[i].threshold) + "}";
    }
    return json + "],\"current\":1}\n";
}

// The samples of a stream's CSV, in the board's terms (0-based channel), for comparing with its log.
std::vector<SimSentSample> CsvSamples(const std::string& csv)
{
    std::vector<SimSentSample> samples;
    const std::vector<std::string> lines = Lines(csv);
    for (size_t i = 1; i < lines.size(); ++i) {
        std::istringstream row(lines[i]);
        long timeMs = 0, channel = 0, sample = 0, mask = 0;
        char comma = 0;
        row >> timeMs >> comma >> channel >> comma >> sample >> comma >> mask;
        samples.push_back({static_cast<int>(channel - 1), static_cast<int16_t>(sample), static_cast<uint16_t>(mask)});
    }
    return samples;
}

// True when every sample of part comes in whole in the same order in all.
bool InOrderWithin(const std::vector<SimSentSample>& part, const std::vector<SimSentSample>& all)
{
    size_t at = 0;
    for (const SimSentSample& sample : part) {
        while (at < all.size() && !(all[at] == sample))
            ++at;
        if (at == all.size())
            return false;
        ++at;
    }
    return true;
}

std::string Describe(const CliOutcome& outcome)
{
    return "exit " + std::to_string(outcome.exitCode) + "\nstderr:\n" + outcome.err;
}

struct StreamRun {
    CliOutcome outcome;
    std::vector<SimSentSample> written;  // the samples of the file
    std::vector<SimSentSample> sent;     // what the board sent meanwhile
};

class HidrawCliTest : public ::testing::Test {
protected:
    // `stream --usb` into a file with the board's log kept; meanwhile runs while the program does.
    StreamRun Stream(SimBoard& board, const std::vector<std::string>& options,
                     const std::function<void()>& meanwhile = nullptr)
    {
        const std::string csv = folder.Path("stream.csv");
        std::vector<std::string> args{"stream", "--usb", "--csv", csv};
        args.insert(args.end(), options.begin(), options.end());
        board.SentLog().Begin();
        CliProcess program(args);
        if (meanwhile)
            meanwhile();
        StreamRun run{program.Finish(), {}, {}};
        board.SentLog().End();
        run.written = CsvSamples(clitest::ReadWholeFile(csv));
        run.sent = board.SentLog().Samples();
        return run;
    }

    FakeHidrawBus bus{HidrawSocketFolder()};
    TempFolder folder;
};

const std::vector<Channel> kFirstTable{{3, 61}, {1, 72}, {2, 83}, {0, 94}};
const std::vector<Channel> kSecondTable{{5, 40}, {4, 50}, {3, 60}, {2, 70}, {1, 80}, {0, 90}};

struct BridgeChoice {
    const char* name;
    std::vector<std::string> usb;  // the --usb option and its value, if any
    bool second;                    // the second bridge is the one meant

    friend void PrintTo(const BridgeChoice& choice, std::ostream* out) { *out << choice.name; }
};

class HidrawBridgeChoiceTest : public HidrawCliTest, public ::testing::WithParamInterface<BridgeChoice> {};

// Behind the first port another device of the bridge's vendor is listed first; the bridges follow.
TEST_P(HidrawBridgeChoiceTest, ReadsTheTableOfTheBridgeChosenAndNeverOpensTheOtherDevice)
{
    const int other = bus.Add(kOtherDevice, nullptr);
    bus.Add(kBridge, MakeBoard(kFirstTable, 1));
    const int second = bus.Add(kSecondBridge, MakeBoard(kSecondTable, 2));
    std::vector<std::string> args{"read", "--json"};
    for (const std::string& arg : GetParam().usb)
        args.push_back(arg == "PATH" ? bus.NodePath(second) : arg);

    const CliOutcome outcome = RunCli(args);

    ASSERT_EQ(outcome.exitCode, 0) << Describe(outcome);
    EXPECT_EQ(outcome.out, TableJson(GetParam().second ? kSecondTable : kFirstTable));
    EXPECT_EQ(bus.Opens(other), 0);
}

const BridgeChoice kBridgeChoices[] = {
    {"FirstFound", {"--usb"}, false},
    {"BySerialNumber", {"--usb", "SIM0002"}, true},
    {"ByPath", {"--usb", "PATH"}, true},
};

INSTANTIATE_TEST_SUITE_P(Choices, HidrawBridgeChoiceTest, ::testing::ValuesIn(kBridgeChoices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HidrawCliTest, PortsListsBothBridgesAndNotTheOtherDevice)
{
    bus.Add(kOtherDevice, nullptr);
    const int first = bus.Add(kBridge, MakeBoard(kFirstTable, 1));
    const int second = bus.Add(kSecondBridge, MakeBoard(kSecondTable, 2));

    const CliOutcome outcome = RunCli({"ports"});

    ASSERT_EQ(outcome.exitCode, 0) << Describe(outcome);
    std::vector<std::string> bridges;
    for (const std::string& line : Lines(outcome.out)) {
        if (line.rfind("usb ", 0) == 0)
            bridges.push_back(line);
    }
    const std::vector<std::string> expected{"usb " + bus.NodePath(first) + " \u2014 SIM0001",
                                            "usb " + bus.NodePath(second) + " \u2014 SIM0002"};
    EXPECT_EQ(bridges, expected);
}

struct ApplyCase {
    const char* name;
    std::vector<std::string> table;  // the apply options
    std::vector<Channel> expected;  // the board's table afterwards

    friend void PrintTo(const ApplyCase& apply, std::ostream* out) { *out << apply.name; }
};

class HidrawApplyTest : public HidrawCliTest, public ::testing::WithParamInterface<ApplyCase> {};

// Channels the command leaves out keep their values, and every parameter write carries the board's
// whole block: a bridge may take the whole block whatever the length says.
TEST_P(HidrawApplyTest, WritesTheTableAndEveryWriteCarriesTheWholeBlock)
{
    auto board = MakeBoard({{0, 60}, {1, 70}, {2, 80}, {3, 90}}, 1);
    const int bridge = bus.Add(kBridge, board);
    std::vector<std::string> args{"apply", "--usb"};
    args.insert(args.end(), GetParam().table.begin(), GetParam().table.end());

    const CliOutcome outcome = RunCli(args);

    ASSERT_EQ(outcome.exitCode, 0) << Describe(outcome);
    const std::vector<Channel> table = BoardTable(*board);
    ASSERT_EQ(table.size(), GetParam().expected.size());
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].mapping, GetParam().expected[i].mapping) << "channel " << i + 1;
        EXPECT_EQ(table[i].threshold, GetParam().expected[i].threshold) << "channel " << i + 1;
    }
    int writes = 0;
    for (const std::vector<uint8_t>& report : bus.WrittenReports(bridge)) {
        // A host-to-device command block of the parameter write: direction 2, block length 12.
        if (report.size() < 12 || report[1] != 2 || report[3] != 12 || report[4] != SimController::kSetParameter)
            continue;
        ++writes;
        EXPECT_EQ(report[2], 2 * board->ChannelCount()) << "parameter write " << writes << " carries a part";
    }
    EXPECT_GT(writes, 0);
}

const ApplyCase kApplyCases[] = {
    {"WholeTable", {"--map", "3,2,1,0", "--threshold", "50,60,70,80"}, {{3, 50}, {2, 60}, {1, 70}, {0, 80}}},
    {"FirstTwoChannels", {"--map", "5,6", "--threshold", "40,45"}, {{5, 40}, {6, 45}, {2, 80}, {3, 90}}},
};

INSTANTIATE_TEST_SUITE_P(Tables, HidrawApplyTest, ::testing::ValuesIn(kApplyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HidrawCliTest, StreamWritesExactlyTheSamplesTheBoardSent)
{
    auto board = MakeBoard(kFirstTable, 3);
    bus.Add(kBridge, board);

    const StreamRun run = Stream(*board, {"--samples", "300"});

    ASSERT_EQ(run.outcome.exitCode, 0) << Describe(run.outcome);
    EXPECT_EQ(run.written.size(), 300u);
    EXPECT_TRUE(run.written == run.sent) << "the file holds other samples than the board sent";
}

// A reply 150 ms late, past the host's wait, is one missed poll: the stream goes on, and what it
// keeps are samples the board sent, in their order (the late reply may be taken or dropped).
TEST_F(HidrawCliTest, StreamGoesOnPastALateReplyEveryHundredthPoll)
{
    auto board = MakeBoard(kFirstTable, 4);
    HidrawDeviceBehaviour late;
    late.lateEvery = 100;
    bus.Add(kBridge, board, late);

    const StreamRun run = Stream(*board, {"--samples", "300"});

    EXPECT_EQ(run.outcome.exitCode, 0) << Describe(run.outcome);
    EXPECT_EQ(run.written.size(), 300u);
    EXPECT_TRUE(InOrderWithin(run.written, run.sent)) << "the file holds samples the board never sent";
}

// The bridge goes away at its 51st sample read (unanswered) and comes back under another hidraw
// node: with --reconnect the stream waits for it by its serial number and goes on.
TEST_F(HidrawCliTest, StreamWithReconnectFollowsThePulledBridgeToItsNewNode)
{
    auto board = MakeBoard(kFirstTable, 5);
    HidrawDeviceBehaviour pulled;
    pulled.pullAtSampleRead = 51;
    const int bridge = bus.Add(kBridge, board, pulled);
    const std::string firstNode = bus.NodePath(bridge);

    const StreamRun run = Stream(*board, {"--reconnect", "--samples", "200"}, [&] {
        EXPECT_TRUE(bus.WaitUntilPulled(bridge, std::chrono::seconds(30)));
        bus.Plug(bridge);
    });

    EXPECT_NE(bus.NodePath(bridge), firstNode);
    ASSERT_EQ(run.outcome.exitCode, 0) << Describe(run.outcome);
    EXPECT_NE(run.outcome.err.find("lost"), std::string::npos) << run.outcome.err;
    EXPECT_NE(run.outcome.err.find("back"), std::string::npos) << run.outcome.err;
    EXPECT_EQ(run.written.size(), 200u);
    EXPECT_TRUE(run.written == run.sent) << "the file holds other samples than the board sent";
    EXPECT_GE(bus.Opens(bridge), 2) << "the bridge was never opened again";
}

} // namespace
