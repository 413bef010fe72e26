// touchtuner-cli against the simulated board on both links: each command does to the board what
// the window does, and prints or writes what the board holds.
#include "cli_board.h"
#include "cli_process.h"

#include "params/ParameterHeader.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <thread>

using namespace clitest;
using namespace std::chrono_literals;

namespace {

const char* const kFactoryText = "1 TK0 60\n2 TK1 70\n3 TK2 80\n4 TK3 90\n";
const char* const kCappedCountWarning =
    "touchtuner-cli: warning: the board reports 12 channels; only the first 10 are used\n";
const char* const kCsvHeader = "time_ms,channel,sample,touch_mask";

class CliBoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::string(CliProgram()).empty())
            GTEST_SKIP() << "touchtuner-cli was not built";
    }
};

struct CsvRow {
    long long timeMs = 0;
    int channel = 0;
    int sample = 0;
    long touchMask = 0;
};

// The rows after the header; fails the test on a line that is not four integers.
std::vector<CsvRow> ParseCsv(const std::string& text)
{
    const std::vector<std::string> lines = Lines(text);
    std::vector<CsvRow> rows;
    if (lines.empty()) {
        ADD_FAILURE() << "no header";
        return rows;
    }
    EXPECT_EQ(lines[0], kCsvHeader);
    for (size_t i = 1; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        CsvRow row;
        char c1 = 0, c2 = 0, c3 = 0;
        in >> row.timeMs >> c1 >> row.channel >> c2 >> row.sample >> c3 >> row.touchMask;
        EXPECT_TRUE(in && c1 == ',' && c2 == ',' && c3 == ',' && in.peek() == EOF) << lines[i];
        rows.push_back(row);
    }
    return rows;
}

// Times are when samples arrived: a batch read at once may share one, so they only never go back.
void ExpectStreamOfChannel(const std::vector<CsvRow>& rows, size_t count, int channel)
{
    ASSERT_EQ(rows.size(), count);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].channel, channel) << "row " << i;
        if (i > 0) {
            EXPECT_GE(rows[i].timeMs, rows[i - 1].timeMs) << "row " << i;
        }
    }
}

struct LinkCase {
    const char* name;
    std::vector<std::string> link;
    // The same board sending no sample at all (its table still comes).
    std::vector<std::string> silent;
};

const LinkCase kLinks[] = {
    {"hid", {"--sim"}, {"--sim-late-every", "1"}},
    {"serial", {"--sim-serial"}, {"--sim-fault", "no-reply"}},
    // The serial path must rebuild frames cut at chunk borders and skip stray bytes.
    {"serial_garbled", {"--sim-serial", "--sim-fault", "garbage", "--sim-fault", "split"}, {"--sim-fault", "no-reply"}},
};

class CliLinkTest : public CliBoardTest, public ::testing::WithParamInterface<LinkCase> {
protected:
    std::vector<std::string> Args(std::vector<std::string> command, const std::vector<std::string>& more = {}) const
    {
        command.insert(command.end(), GetParam().link.begin(), GetParam().link.end());
        command.insert(command.end(), more.begin(), more.end());
        return command;
    }
};

TEST_P(CliLinkTest, ReadPrintsTheBoardsTable)
{
    const CliOutcome text = RunCli(Args({"read"}));
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out, kFactoryText);
    EXPECT_EQ(text.err, "");

    const CliOutcome json = RunCli(Args({"read"}, {"--json"}));
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json.out, "{\"channels\":[{\"channel\":1,\"mapping\":0,\"threshold\":60},"
                        "{\"channel\":2,\"mapping\":1,\"threshold\":70},"
                        "{\"channel\":3,\"mapping\":2,\"threshold\":80},"
                        "{\"channel\":4,\"mapping\":3,\"threshold\":90}],\"current\":1}\n");
}

TEST_P(CliLinkTest, ApplyChangesTheBoardAndVerifyReadsItBack)
{
    TempFolder folder;
    WriteWholeFile(folder.Path("table.csv"), "5,30\r\n\n2,255\n");
    const std::vector<std::vector<std::string>> sources = {
        {"--map", "5,2", "--threshold", "30,255"},
        {"--table", folder.Path("table.csv")},
    };
    for (const auto& source : sources) {
        std::vector<std::string> more = source;
        more.push_back("--verify");
        const CliOutcome outcome = RunCli(Args({"apply"}, more));
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        // The two written channels changed; the board's other channels kept their values.
        EXPECT_EQ(outcome.out, "1 TK5 30\n2 TK2 255\n3 TK2 80\n4 TK3 90\n") << source[0];
    }
}

// Two simulated bridges: the first has 4 channels, the second 6, so the reply shows who answered.
TEST_F(CliBoardTest, TheChosenBridgeGetsTheCommands)
{
    const std::vector<std::string> sixChannels = {"--map", "0,1,2,3,4,5", "--threshold", "31,32,33,34,35,36"};
    struct Case {
        const char* what;
        std::vector<std::string> pick;
        int applyExit;  // the six-channel table fits only the second bridge's board
        size_t channelsRead;
    };
    const Case cases[] = {
        {"first found", {"--sim"}, 2, 4},
        {"first by serial number", {"--sim", "SIM0001"}, 2, 4},
        {"second by serial number", {"--sim", "SIM0002"}, 0, 6},
        {"second by path", {"--sim", "sim:bridge2"}, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> link = c.pick;
        link.push_back("--sim-second-bridge");

        std::vector<std::string> read = {"read"};
        read.insert(read.end(), link.begin(), link.end());
        const CliOutcome table = RunCli(read);
        EXPECT_EQ(table.exitCode, 0) << table.err;
        EXPECT_EQ(Lines(table.out).size(), c.channelsRead) << table.out;

        std::vector<std::string> apply = {"apply", "--verify"};
        apply.insert(apply.end(), link.begin(), link.end());
        apply.insert(apply.end(), sixChannels.begin(), sixChannels.end());
        const CliOutcome applied = RunCli(apply);
        EXPECT_EQ(applied.exitCode, c.applyExit) << applied.err;
        if (c.applyExit == 0) {
            EXPECT_EQ(applied.out, "1 TK0 31\n2 TK1 32\n3 TK2 33\n4 TK3 34\n5 TK4 35\n6 TK5 36\n");
        }
    }
}

TEST_P(CliLinkTest, StreamGivesTheRequestedSamplesOfTheChannel)
{
    const CliOutcome out = RunCli(Args({"stream"}, {"--channel", "2", "--samples", "20"}));
    ASSERT_EQ(out.exitCode, 0) << out.err;
    ExpectStreamOfChannel(ParseCsv(out.out), 20, 2);

    TempFolder folder;
    const CliOutcome file = RunCli(Args({"stream"}, {"--samples", "15", "--csv", folder.Path("log.csv")}));
    ASSERT_EQ(file.exitCode, 0) << file.err;
    EXPECT_EQ(file.out, "");
    ExpectStreamOfChannel(ParseCsv(ReadWholeFile(folder.Path("log.csv"))), 15, 1);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"log.csv"});
}

TEST_P(CliLinkTest, ExportFromTheBoardWritesTheWindowsHeader)
{
    TempFolder folder;
    const CliOutcome outcome = RunCli(Args({"export"}, {"-o", folder.Path("para.h")}));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    ChannelValues mapping{0, 1, 2, 3};
    ChannelValues threshold{60, 70, 80, 90};
    EXPECT_EQ(ReadWholeFile(folder.Path("para.h")), BuildParameterHeader(4, mapping, threshold));
}

TEST_P(CliLinkTest, ApplyRefusesATableWithMoreChannelsThanTheBoard)
{
    const CliOutcome outcome = RunCli(Args({"apply"}, {"--map", "0,1,2,3,4", "--threshold", "50,51,52,53,54"}));
    EXPECT_EQ(outcome.exitCode, 2) << outcome.err;
    EXPECT_EQ(outcome.err, "touchtuner-cli: the table has 5 channels; the board has 4\n");
}

// A header goes to a board with as many channels only; a refused one leaves the board as it was.
TEST_P(CliLinkTest, ApplyOfAHeaderNeedsTheBoardsChannelCount)
{
    TempFolder folder;
    WriteWholeFile(folder.Path("four.h"), BuildParameterHeader(4, {9, 8, 7, 6}, {31, 32, 33, 34}));
    WriteWholeFile(folder.Path("two.h"), BuildParameterHeader(2, {9, 8}, {31, 32}));

    const CliOutcome refused = RunCli(Args({"apply"}, {"--header", folder.Path("two.h")}));
    EXPECT_EQ(refused.exitCode, 2) << refused.err;
    EXPECT_EQ(refused.err, "touchtuner-cli: the header has 2 channels; the board has 4 channels\n");

    const CliOutcome applied = RunCli(Args({"apply"}, {"--header", folder.Path("four.h"), "--verify"}));
    EXPECT_EQ(applied.exitCode, 0) << applied.err;
    EXPECT_EQ(applied.out, "1 TK9 31\n2 TK8 32\n3 TK7 33\n4 TK6 34\n");
}

// The window's rule on both links: the first ten channels, and one line saying what the board claimed.
TEST_P(CliLinkTest, BoardClaimingMoreThanTenChannelsGivesTenAndAWarning)
{
    const CliOutcome read = RunCli(Args({"read"}, {"--sim-fault", "count-above-10"}));
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(read.err, kCappedCountWarning);
    const std::vector<std::string> lines = Lines(read.out);
    ASSERT_EQ(lines.size(), 10u) << read.out;
    EXPECT_EQ(lines.front(), "1 TK0 60");
    EXPECT_EQ(lines.back(), "10 TK9 150");

    const CliOutcome apply = RunCli(Args({"apply"}, {"--sim-fault", "count-above-10", "--map", "9,8,7,6,5",
                                                     "--threshold", "40,41,42,43,44", "--verify"}));
    EXPECT_EQ(apply.exitCode, 0) << apply.err;
    EXPECT_EQ(apply.err, kCappedCountWarning);
    EXPECT_EQ(Lines(apply.out).size(), 10u) << apply.out;
    EXPECT_EQ(apply.out.rfind("1 TK9 40\n2 TK8 41\n", 0), 0u) << apply.out;
}

// A stream that ends by its time without a sample from a board that sends none is a failure and
// leaves no file. (The time is below the 300 ms after which a silent HID board counts as lost.)
TEST_P(CliLinkTest, StreamWithoutASampleExitsThree)
{
    TempFolder folder;
    std::vector<std::string> more = GetParam().silent;
    for (const char* arg : {"--seconds", "0.2", "--csv"})
        more.push_back(arg);
    more.push_back(folder.Path("log.csv"));
    const CliOutcome outcome = RunCli(Args({"stream"}, more));
    EXPECT_EQ(outcome.exitCode, 3) << outcome.err;
    EXPECT_EQ(outcome.err, "touchtuner-cli: no samples received\n");
    EXPECT_TRUE(folder.Names().empty());
}

// A reader that has what it wanted (head) closes the pipe: the stream ends its session quietly.
TEST_P(CliLinkTest, StreamIntoAClosedPipeEndsQuietly)
{
    CliProcess stream(Args({"stream"}), OutputTo::Pipe);
    const std::string read =
        stream.ReadThenClose([](const std::string& bytes) { return Lines(bytes).size() > 5; }, 10s);
    ASSERT_GT(Lines(read).size(), 5u);
    const CliOutcome outcome = stream.Finish();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
}

TEST_P(CliLinkTest, DashMeansStandardOutput)
{
    TempFolder folder;
    const CliOutcome header = RunCli(Args({"export"}, {"-o", "-"}));
    ASSERT_EQ(header.exitCode, 0) << header.err;
    ChannelValues mapping{0, 1, 2, 3};
    ChannelValues threshold{60, 70, 80, 90};
    EXPECT_EQ(header.out, BuildParameterHeader(4, mapping, threshold));

    const CliOutcome csv = RunCli(Args({"stream"}, {"--samples", "5", "--csv", "-"}));
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    ExpectStreamOfChannel(ParseCsv(csv.out), 5, 1);
}

// A bridge whose every 100th sample reply comes 150 ms late, past the 100 ms the host waits: each
// such read is read again, and the CSV holds exactly the samples the board sent.
TEST_F(CliBoardTest, LateSampleRepliesDoNotEndTheStream)
{
    for (const bool reconnect : {false, true}) {
        SCOPED_TRACE(reconnect ? "--reconnect" : "without --reconnect");
        TempFolder folder;
        std::vector<std::string> args = {"stream", "--sim", "--sim-late-every", "100", "--sim-late-ms", "150",
                                          "--seconds", "3", "--csv", folder.Path("log.csv"),
                                          "--sim-sent-log", folder.Path("sent.csv")};
        if (reconnect)
            args.push_back("--reconnect");
        const CliOutcome outcome = RunCli(args);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        EXPECT_EQ(outcome.err.find("lost"), std::string::npos) << outcome.err;
        const std::vector<CsvRow> rows = ParseCsv(ReadWholeFile(folder.Path("log.csv")));
        ASSERT_GT(rows.size(), 100u) << "the stream ended before a reply came late";
        EXPECT_NE(outcome.err.find(" timed out and "), std::string::npos) << outcome.err;
        const std::vector<std::string> sent = Lines(ReadWholeFile(folder.Path("sent.csv")));
        ASSERT_EQ(rows.size(), sent.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const CsvRow& row = rows[i];
            EXPECT_EQ(std::to_string(row.channel) + "," + std::to_string(row.sample) + "," +
                          std::to_string(row.touchMask),
                      sent[i])
                << "row " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Links, CliLinkTest, ::testing::ValuesIn(kLinks),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// read --header prints a header's table as read prints a board's, with no board; a header that is
// not in the export's layout is named with its line.
TEST_F(CliBoardTest, ReadOfAHeaderNeedsNoBoard)
{
    TempFolder folder;
    const std::string good = folder.Path("para.h");
    WriteWholeFile(good, BuildParameterHeader(2, {3, 0}, {45, 250}));
    const CliOutcome text = RunCli({"read", "--header", good});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_EQ(text.out, "1 TK3 45\n2 TK0 250\n");
    const CliOutcome json = RunCli({"read", "--header", good, "--json"});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json.out.rfind("{\"channels\":[{\"channel\":1,\"mapping\":3,\"threshold\":45},", 0), 0u) << json.out;

    const std::string bad = folder.Path("bad.h");
    WriteWholeFile(bad, BuildParameterHeader(2, {3, 0}, {45, 20}));
    struct Refusal {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    };
    const Refusal refusals[] = {
        {{"read", "--header", bad}, 2, "touchtuner-cli: " + bad + ":35: channel 2: threshold 20 is outside 30..255\n"},
        {{"read", "--header", folder.Path("missing.h")}, 4,
         "touchtuner-cli: cannot read header file " + folder.Path("missing.h") + "\n"},
        {{"read", "--header", good, "--sim"}, 2, "touchtuner-cli: give the table once: --header or a link\n"},
    };
    for (const Refusal& refusal : refusals) {
        const CliOutcome outcome = RunCli(refusal.args);
        EXPECT_EQ(outcome.exitCode, refusal.exitCode) << outcome.err;
        EXPECT_EQ(outcome.err, refusal.err);
        EXPECT_EQ(outcome.out, "");
    }
}

// A board the test owns on a pseudo-terminal, opened by name: non-factory values must come through.
TEST_F(CliBoardTest, SerialPortByNameReadsAndWritesTheBoard)
{
    PtyBoard target;
    ASSERT_FALSE(target.path.empty());
    target.board->SetChannelCount(3);
    target.board->SetParameters(1, 7, 123);
    target.board->SetCurrentChannelIndex(2);

    const CliOutcome read = RunCli({"read", "--serial", target.path, "--baud", "57600", "--json"});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(read.out, "{\"channels\":[{\"channel\":1,\"mapping\":0,\"threshold\":60},"
                        "{\"channel\":2,\"mapping\":7,\"threshold\":123},"
                        "{\"channel\":3,\"mapping\":2,\"threshold\":80}],\"current\":3}\n");
    // The stop frame went out before the port closed.
    EXPECT_TRUE(WaitFor([&] { return !target.board->InDebugMode(); }, 2s));

    const CliOutcome apply = RunCli({"apply", "--serial", target.path, "--map", "9,0,4", "--threshold", "31,254,100"});
    EXPECT_EQ(apply.exitCode, 0) << apply.err;
    EXPECT_TRUE(WaitFor([&] { return target.board->Mapping(0) == 9 && target.board->Threshold(2) == 100; }, 2s));
    EXPECT_EQ(target.board->Threshold(0), 31);
    EXPECT_EQ(target.board->Mapping(1), 0);
    EXPECT_EQ(target.board->Threshold(1), 254);
    EXPECT_EQ(target.board->Mapping(2), 4);
}

// A channel left out of the table is written back with the board's value; one the board may not be
// sent back is refused before anything is written.
TEST_F(CliBoardTest, ApplyRefusesToWriteBackABoardValueOutOfRange)
{
    PtyBoard target;
    ASSERT_FALSE(target.path.empty());
    target.board->SetParameters(2, 3, 20);
    const CliOutcome apply = RunCli({"apply", "--serial", target.path, "--map", "9", "--threshold", "50"});
    EXPECT_EQ(apply.exitCode, 3) << apply.err;
    EXPECT_EQ(apply.err, "touchtuner-cli: channel 3: threshold 20 is outside 30..255\n");
    EXPECT_TRUE(WaitFor([&] { return !target.board->InDebugMode(); }, 2s));
    EXPECT_EQ(target.board->Mapping(0), 0);
    EXPECT_EQ(target.board->Threshold(0), 60);
}

std::vector<uint8_t> Concat(const std::vector<std::vector<uint8_t>>& parts)
{
    std::vector<uint8_t> all;
    for (const std::vector<uint8_t>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The exact frames of a serial apply: a session that reads the board's table, then the new table;
// none of the table for one that fails the range check or has channels the board lacks.
TEST_F(CliBoardTest, SerialApplyPutsTheFramesOnTheLineOnlyForAGoodTable)
{
    const std::vector<uint8_t> readSession =
        Concat({HostFrameBytes(MakeStartFrame()), HostFrameBytes(MakeStopFrame())});
    const std::vector<uint8_t> twoChannels = {0x55, 0x56, 0x0A, 0x03, 0x00, 0x00, 0x05, 0x00, 0x32, 0x00,
                                              0x55, 0x56, 0x0A, 0x03, 0x01, 0x00, 0x01, 0x00, 0x46, 0x00,
                                              0x55, 0x56, 0x04, 0x04};
    // The test's board holds mapping i % 10 and threshold 30 + i on channel i (TableFrameBytes).
    std::vector<uint8_t> tenChannels(twoChannels.begin(), twoChannels.end() - 4);
    for (uint8_t i = 2; i < 10; ++i) {
        const std::vector<uint8_t> frame = {0x55, 0x56, 0x0A, 0x03, i, 0x00, i, 0x00, uint8_t(30 + i), 0x00};
        tenChannels.insert(tenChannels.end(), frame.begin(), frame.end());
    }
    tenChannels.insert(tenChannels.end(), {0x55, 0x56, 0x04, 0x04});
    struct Case {
        std::vector<std::string> table;
        uint8_t boardCount;  // the count byte the test sends as the board
        int exitCode;
        std::vector<uint8_t> line;
        std::string err;
    };
    const Case cases[] = {
        {{"--map", "5,1", "--threshold", "50,70"}, 2, 0, Concat({readSession, twoChannels}), ""},
        // 0x80 is a count of 128: capped to ten, which the table fits; all ten are written.
        {{"--map", "5,1", "--threshold", "50,70"}, 0x80, 0, Concat({readSession, tenChannels}),
         "touchtuner-cli: warning: the board reports 128 channels; only the first 10 are used\n"},
        {{"--map", "5,1,2", "--threshold", "50,70,80"}, 2, 2, readSession,
         "touchtuner-cli: the table has 3 channels; the board has 2\n"},
        // Fewer channels than the board: every channel is written, the second with the values read.
        {{"--map", "5", "--threshold", "50"}, 2, 0,
         Concat({readSession, {0x55, 0x56, 0x0A, 0x03, 0x00, 0x00, 0x05, 0x00, 0x32, 0x00,
                               0x55, 0x56, 0x0A, 0x03, 0x01, 0x00, 0x01, 0x00, 0x1F, 0x00, 0x55, 0x56, 0x04, 0x04}}),
         ""},
        // The range check comes before the board is asked anything.
        {{"--map", "5,1,2", "--threshold", "50,70,29"}, 0, 2, {}, ""},
        {{"--map", "5", "--threshold", "256"}, 0, 2, {}, ""},
    };
    for (const Case& c : cases) {
        BareLine line;
        ASSERT_FALSE(line.Path().empty());
        std::vector<std::string> args{"apply", "--serial", line.Path()};
        args.insert(args.end(), c.table.begin(), c.table.end());
        std::vector<uint8_t> written;
        CliOutcome outcome;
        if (c.line.empty()) {
            outcome = RunCli(args);
            written = line.Received();
        } else {
            outcome = RunWithScriptedBoard(args, line, TableFrameBytes(c.boardCount), written);
        }
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
        EXPECT_EQ(written, c.line) << c.table[3];
        if (!c.err.empty()) {
            EXPECT_EQ(outcome.err, c.err);
        }
    }
}

// The count frame carries one byte: above 127 it is still a count above ten, not a negative one.
TEST_F(CliBoardTest, SerialCountAboveTenIsCappedWhateverTheByte)
{
    for (const uint8_t count : {uint8_t{11}, uint8_t{0x80}, uint8_t{0xFF}}) {
        BareLine line;
        ASSERT_FALSE(line.Path().empty());
        std::vector<uint8_t> written;
        const CliOutcome outcome =
            RunWithScriptedBoard({"read", "--serial", line.Path()}, line, TableFrameBytes(count), written);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        EXPECT_EQ(outcome.err, "touchtuner-cli: warning: the board reports " + std::to_string(count) +
                                   " channels; only the first 10 are used\n");
        const std::vector<std::string> lines = Lines(outcome.out);
        ASSERT_EQ(lines.size(), 10u) << outcome.out;
        EXPECT_EQ(lines.back(), "10 TK9 39");
    }
}

TEST_F(CliBoardTest, StreamEndsTheSessionOnASignal)
{
    PtyBoard target;
    ASSERT_FALSE(target.path.empty());
    CliProcess stream({"stream", "--serial", target.path});
    ASSERT_TRUE(WaitFor([&] { return Lines(stream.OutSoFar()).size() > 5; }, 10s));
    EXPECT_TRUE(target.board->InDebugMode());
    stream.Signal(SIGINT);
    const CliOutcome outcome = stream.Finish();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_TRUE(WaitFor([&] { return !target.board->InDebugMode(); }, 2s)) << "no stop frame before the port closed";
    EXPECT_GE(ParseCsv(outcome.out).size(), 5u);

    // A file output is whole after a signal, and only then in its place. A hang-up (the terminal
    // closed) ends the stream the same way.
    for (const int signal : {SIGTERM, SIGHUP}) {
        TempFolder folder;
        CliProcess toFile({"stream", "--serial", target.path, "--csv", folder.Path("log.csv")});
        ASSERT_TRUE(WaitFor([&] { return target.board->InDebugMode(); }, 10s));
        ASSERT_EQ(folder.Names().size(), 1u);
        EXPECT_NE(folder.Names()[0], "log.csv");
        // Samples must have been written, or the stream ends without any.
        ASSERT_TRUE(WaitFor([&] { return Lines(ReadWholeFile(folder.Path(folder.Names()[0]))).size() > 5; }, 10s));
        toFile.Signal(signal);
        const CliOutcome fileOutcome = toFile.Finish();
        EXPECT_EQ(fileOutcome.exitCode, 0) << "signal " << signal << ": " << fileOutcome.err;
        EXPECT_TRUE(WaitFor([&] { return !target.board->InDebugMode(); }, 2s)) << "signal " << signal;
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"log.csv"}) << "signal " << signal;
        ParseCsv(ReadWholeFile(folder.Path("log.csv")));
    }
}

// Ctrl-C while a stream still waits for the board's table ends it at once, with the stop sent.
TEST_F(CliBoardTest, StreamWaitingForTheTableHonoursCtrlC)
{
    PtyBoard target;
    ASSERT_FALSE(target.path.empty());
    target.board->Faults().Set(SimFault::NoReply, true);
    CliProcess stream({"stream", "--serial", target.path, "--channel", "2"});
    ASSERT_TRUE(WaitFor([&] { return target.board->InDebugMode(); }, 10s));
    stream.Signal(SIGINT);
    const CliOutcome outcome = stream.Finish();
    EXPECT_EQ(outcome.exitCode, 3) << outcome.err;
    // Not the end of the wait for a table that never comes.
    EXPECT_EQ(outcome.err, "touchtuner-cli: no samples received\n");
    EXPECT_TRUE(WaitFor([&] { return !target.board->InDebugMode(); }, 2s)) << "no stop frame";
}

// An output that falls behind a flooding board: the samples written are kept and the exit code says
// that some were dropped. The test is the slow consumer: it reads nothing until the board has sent
// more samples than the pipe, the program's queue and the line together can hold.
TEST_F(CliBoardTest, SlowOutputExitsFiveAndKeepsTheSamples)
{
    PtyBoard target;
    ASSERT_FALSE(target.path.empty());
    target.board->Faults().Set(SimFault::Flood, true);
    target.board->SentLog().Begin();
    CliProcess stream({"stream", "--serial", target.path, "--samples", "60000"}, OutputTo::Pipe);
    // A 64 KiB pipe of rows of 8 bytes or more, a queue of 8192 and a 64 KiB line of 10-byte frames
    // hold fewer than 25000 samples: past 40000 sent, thousands must have been dropped.
    ASSERT_TRUE(WaitFor([&] { return target.board->SentLog().Samples().size() > 40000; }, 60s));
    const CliOutcome outcome = stream.Finish(60s);
    EXPECT_EQ(outcome.exitCode, 5) << outcome.err;
    EXPECT_NE(outcome.err.find("samples dropped: the output was too slow"), std::string::npos) << outcome.err;
    EXPECT_EQ(Lines(outcome.err).size(), 1u) << outcome.err;
    EXPECT_EQ(ParseCsv(outcome.out).size(), 60000u);
}

TEST_F(CliBoardTest, ExportOfATypedTableWritesTheWindowsBytes)
{
    struct Case {
        std::vector<std::string> table;
        std::string fileText;
        int count;
        ChannelValues mapping;
        ChannelValues threshold;
    };
    const Case cases[] = {
        {{"--map", "0,1", "--threshold", "50,60"}, "", 2, {0, 1}, {50, 60}},
        {{"--map", "9,0,3", "--threshold", "30,31,255"}, "", 3, {9, 0, 3}, {30, 31, 255}},
        {{"--table"}, "3,255\n", 1, {3}, {255}},
        // A byte-order mark in front, as some editors save UTF-8.
        {{"--table"}, "\xEF\xBB\xBF" "4,99\r\n5,100\r\n", 2, {4, 5}, {99, 100}},
        {{"--map", "0,1,2,3,4,5,6,7,8,9", "--threshold", "30,31,32,33,34,35,36,37,38,39"}, "", 10,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {30, 31, 32, 33, 34, 35, 36, 37, 38, 39}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::vector<std::string> args{"export", "-o", folder.Path("para.h")};
        args.insert(args.end(), c.table.begin(), c.table.end());
        if (!c.fileText.empty()) {
            WriteWholeFile(folder.Path("table.csv"), c.fileText);
            args.push_back(folder.Path("table.csv"));
        }
        const CliOutcome outcome = RunCli(args);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        EXPECT_EQ(ReadWholeFile(folder.Path("para.h")), BuildParameterHeader(c.count, c.mapping, c.threshold))
            << c.count << " channels";
    }
}

} // namespace
