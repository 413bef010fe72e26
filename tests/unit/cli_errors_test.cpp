// touchtuner-cli's failures: one line on standard error, an exit code per kind (2 usage, 3 device,
// 4 file), and nothing sent to the board or left half-written on disk.
#include "cli_board.h"
#include "cli_process.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace clitest;
using namespace std::chrono_literals;

namespace {

class CliErrorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::string(CliProgram()).empty())
            GTEST_SKIP() << "touchtuner-cli was not built";
    }
};

struct ErrorCase {
    std::vector<std::string> args;
    std::string message;  // part of the error line
};

void ExpectFailures(const std::vector<ErrorCase>& cases, int exitCode)
{
    for (const ErrorCase& c : cases) {
        std::string command;
        for (const std::string& arg : c.args)
            command += arg + " ";
        const CliOutcome outcome = RunCli(c.args);
        EXPECT_EQ(outcome.exitCode, exitCode) << command << "\n" << outcome.err;
        ASSERT_EQ(Lines(outcome.err).size(), 1u) << command << "\n" << outcome.err;
        EXPECT_EQ(outcome.err.rfind("touchtuner-cli: ", 0), 0u) << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << command << "\n" << outcome.err;
        // The program's own words: no sentence of the window's Chinese inside them.
        EXPECT_TRUE(std::all_of(outcome.err.begin(), outcome.err.end(), [](char c) { return (c & 0x80) == 0; }))
            << outcome.err;
    }
}

TEST_F(CliErrorTest, UsageErrorsExitWithTwo)
{
    TempFolder folder;
    WriteWholeFile(folder.Path("bad.csv"), "1,50\n2;60\n");
    WriteWholeFile(folder.Path("empty.csv"), "\n\n");
    // Ten lines would fit: the size alone refuses it.
    WriteWholeFile(folder.Path("big.csv"), "1,50\n" + std::string(70 * 1024, '\n'));
    // Control bytes of a file are shown escaped, never sent to the terminal.
    WriteWholeFile(folder.Path("escape.csv"), "1,5\x1b[31m0\n");
    const std::string out = folder.Path("out.h");
    ExpectFailures(
        {
            {{"read", "--sim", "--bogus"}, "--bogus"},
            {{}, "subcommand"},
            {{"read"}, "choose the board"},
            {{"read", "--sim", "--usb"}, "choose one of"},
            {{"read", "--sim", "SIM0001", "--usb", "SIM0002"}, "choose one of"},
            {{"read", "--usb", "--sim-second-bridge"}, "--sim-second-bridge goes with --sim"},
            {{"read", "--sim", "--baud", "9600"}, "--baud goes with"},
            {{"read", "--usb", "--sim-fault", "status"}, "--sim-fault goes with"},
            {{"read", "--sim", "--sim-fault", "melted"}, "unknown fault"},
            {{"export", "-o", out, "--map", "0,,1", "--threshold", "50,60,70"}, "mapping '' is not a whole number"},
            {{"export", "-o", out, "--map", "0,1,", "--threshold", "50,60,"}, "channel 3: mapping ''"},
            {{"export", "-o", out, "--map", "0,1", "--threshold", "50"}, "--map has 2 values but --threshold has 1"},
            {{"export", "-o", out, "--map", "0,1,2,3,4,5,6,7,8,9,0", "--threshold", "1,1,1,1,1,1,1,1,1,1,1"},
             "11 channels"},
            {{"export", "-o", out, "--map", "0,1", "--threshold", "50,6O"}, "channel 2: threshold '6O'"},
            {{"export", "-o", out, "--map", "0,1", "--threshold", "50,99999999999"}, "threshold '99999999999'"},
            {{"export", "-o", out, "--map", "10", "--threshold", "50"}, "not a TK channel"},
            {{"export", "-o", out, "--map", "-1", "--threshold", "50"}, "not a TK channel"},
            {{"export", "-o", out, "--map", "0"}, "--map and --threshold go together"},
            {{"export", "-o", out, "--sim", "--map", "0", "--threshold", "50"}, "give the table once"},
            {{"export", "--sim"}, "--output"},
            {{"export", "-o", out, "--table", folder.Path("bad.csv")}, "bad.csv:2: expected 'mapping,threshold'"},
            {{"export", "-o", out, "--table", folder.Path("empty.csv")}, "no channels"},
            {{"export", "-o", out, "--table", folder.Path("big.csv")}, "big.csv: larger than 64 KiB"},
            {{"export", "-o", out, "--table", folder.Path("escape.csv")}, "threshold '5\\x1B[31m0'"},
            {{"export", "-o", out, "--map", "1", "--threshold", "5\r0"}, "threshold '5\\x0D0'"},
            {{"apply", "--sim"}, "give the table"},
            // The range check runs before the board is looked for: an unplugged board is never reached.
            {{"apply", "--sim", "--sim-fault", "unplug", "--map", "1,2", "--threshold", "50,29"},
             "channel 2: threshold 29 is outside 30..255"},
            {{"apply", "--sim", "--sim-fault", "unplug", "--map", "1", "--threshold", "256"},
             "channel 1: threshold 256 is outside 30..255"},
            // The header gets the same check: no low bytes of values the firmware cannot take.
            {{"export", "-o", out, "--map", "9,0,3", "--threshold", "60,300,255"},
             "touchtuner-cli: channel 2: threshold 300 is outside 30..255\n"},
            {{"export", "-o", out, "--map", "0", "--threshold", "-7"}, "channel 1: threshold -7 is outside 30..255"},
            // Range errors in the program's words, not the parser's.
            {{"stream", "--sim", "--channel", "11"}, "--channel: 11 is out of range; give a whole number in 1..10"},
            {{"stream", "--sim", "--channel", "0x2"}, "--channel: '0x2' is not a whole number"},
            {{"stream", "--sim", "--seconds", "0"}, "--seconds: '0' is not a time"},
            {{"stream", "--sim", "--seconds", "nan"}, "--seconds: 'nan' is not a time"},
            {{"stream", "--sim", "--seconds", "-2"}, "--seconds: '-2' is not a time"},
            {{"stream", "--sim", "--samples", "0"}, "--samples: 0 is out of range; give a whole number of 1 or more"},
            {{"stream", "--sim", "--samples", "99999999999999999999"}, "--samples: 99999999999999999999 is out of range"},
            {{"read", "--sim-serial", "--sim-late-every", "3"}, "--sim-late-every goes with --sim"},
            {{"read", "--sim", "--sim-late-ms", "200"}, "--sim-late-ms goes with --sim-late-every"},
            {{"read", "--sim", "--sim-late-every", "0"}, "--sim-late-every: 0 is out of range"},
            {{"read", "--usb", "--sim-sent-log", out}, "--sim-sent-log goes with --sim or --sim-serial"},
            {{"read", "--sim-serial", "--baud", "0"}, "--baud: 0 is out of range"},
            {{"stream", "--sim", "--seconds", "1", "--samples", "5"}, "excludes"},
            {{"stream", "--sim", "--samples", "many"}, "--samples: 'many' is not a whole number"},
            {{"frobnicate", "--sim"}, "unknown command 'frobnicate'; the commands are ports, read, apply, stream, stats, scan, export"},
            // Known only once the board has said how many channels it has.
            {{"stream", "--sim", "--channel", "5"}, "--channel 5: the board has 4 channels"},
            {{"stream", "--sim-serial", "--channel", "5"}, "--channel 5: the board has 4 channels"},
        },
        2);
    EXPECT_EQ(folder.Names().size(), 4u) << "a refused export wrote a file";
}

TEST_F(CliErrorTest, DeviceErrorsExitWithThree)
{
    TempFolder folder;
    const std::string out = folder.Path("out.h");
    ExpectFailures(
        {
            {{"read", "--sim", "--sim-fault", "unplug"}, "no HID bridge (0483:E75E) found"},
            {{"read", "--sim", "SIM0009", "--sim-second-bridge"}, "no HID bridge (0483:E75E) named SIM0009 found"},
            {{"read", "--sim", "--sim-fault", "no-reply"}, "did not enter debug mode"},
            {{"read", "--sim", "--sim-fault", "late-reply"}, "did not enter debug mode"},
            {{"read", "--sim", "--sim-fault", "status"}, "(Error Code: 05. Enter the debug failed.)"},
            {{"read", "--sim", "--sim-fault", "wrong-signature"}, "did not report its channels"},
            {{"apply", "--sim", "--sim-fault", "status", "--map", "1", "--threshold", "50"}, "Error Code: 05."},
            {{"stream", "--sim", "--sim-fault", "no-reply", "--samples", "3"}, "did not enter debug mode"},
            {{"export", "--sim", "--sim-fault", "unplug", "-o", "/tmp/never-written.h"}, "no HID bridge"},
            // A board's mapping the header cannot hold is the board's fault.
            {{"export", "--sim", "--sim-fault", "mapping-above-9", "-o", out},
             "touchtuner-cli: channel 1: mapping 12 is no TK channel (0..9)\n"},
            {{"export", "--sim-serial", "--sim-fault", "mapping-above-9", "-o", out},
             "channel 1: mapping 12 is no TK channel (0..9)"},
            // A board that answers enter-debug but no sample read: lost once nothing has answered for
            // a while, as in the window, and not before a time-out was read again.
            {{"stream", "--sim", "--sim-late-every", "1", "--samples", "5"}, "the board stopped answering the sample reads"},
            {{"read", "--serial", "/dev/touchtuner-no-such-port"}, "cannot open serial port /dev/touchtuner-no-such-port"},
            {{"read", "--sim-serial", "--sim-fault", "no-reply"}, "no complete channel table"},
            {{"read", "--sim-serial", "--sim-fault", "index-above-20"}, "no complete channel table"},
            // The hung-up line is either gone before the open or lost right after it.
            {{"read", "--sim-serial", "--sim-fault", "unplug"}, "serial port /dev/pts/"},
            {{"stream", "--sim-serial", "--sim-fault", "no-reply", "--samples", "3"}, "no samples from the board"},
            // Ended by its time before the silence limit: still no log.
            {{"stream", "--sim-serial", "--sim-fault", "no-reply", "--seconds", "1"}, "no samples received"},
        },
        3);
    EXPECT_TRUE(folder.Names().empty()) << "a refused export wrote a file";
}

// A port that hangs up mid-stream ends the run with a device error; the samples received before
// stay in the file, and a second line says how many.
TEST_F(CliErrorTest, PortLostMidStreamKeepsTheSamplesReceived)
{
    PtyBoard target;
    ASSERT_FALSE(target.path.empty());
    TempFolder folder;
    CliProcess stream({"stream", "--serial", target.path, "--csv", folder.Path("log.csv")});
    const auto rowsWritten = [&] {
        const std::vector<std::string> names = folder.Names();
        return names.size() == 1 ? Lines(ReadWholeFile(folder.Path(names[0]))).size() : size_t{0};
    };
    ASSERT_TRUE(WaitFor([&] { return rowsWritten() > 5; }, 10s));
    target.board->Faults().Set(SimFault::Unplugged, true);
    const CliOutcome outcome = stream.Finish();

    EXPECT_EQ(outcome.exitCode, 3) << outcome.err;
    const std::vector<std::string> lines = Lines(outcome.err);
    ASSERT_EQ(lines.size(), 2u) << outcome.err;
    EXPECT_EQ(lines[0], "touchtuner-cli: serial port " + target.path + " lost");
    ASSERT_EQ(folder.Names(), std::vector<std::string>{"log.csv"});
    const size_t rows = Lines(ReadWholeFile(folder.Path("log.csv"))).size() - 1;
    EXPECT_GT(rows, 5u);
    EXPECT_EQ(lines[1], "touchtuner-cli: " + std::to_string(rows) + " samples received before the failure are kept in " +
                            folder.Path("log.csv"));
}

TEST_F(CliErrorTest, OutputThatCannotBeWrittenExitsWithFour)
{
    TempFolder folder;
    // Root writes anywhere, but not below a regular file.
    WriteWholeFile(folder.Path("plain"), "x");
    const std::string blocked = folder.Path("plain") + "/out";
    ExpectFailures(
        {
            {{"export", "--map", "0", "--threshold", "50", "-o", blocked}, "cannot write " + blocked},
            {{"export", "--sim", "-o", blocked}, "cannot write"},
            {{"export", "--table", folder.Path("missing.csv"), "-o", folder.Path("x.h")}, "cannot read table file"},
            {{"apply", "--sim", "--table", folder.Path("missing.csv")}, "cannot read table file"},
        },
        4);

    // The stream's output is made before the board is touched: nothing goes on the line.
    BareLine line;
    ASSERT_FALSE(line.Path().empty());
    const CliOutcome stream = RunCli({"stream", "--serial", line.Path(), "--samples", "3", "--csv", blocked});
    EXPECT_EQ(stream.exitCode, 4) << stream.err;
    EXPECT_TRUE(line.Received().empty());
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"plain"});
}

// A device with no end is refused once the limit is passed, not read into memory.
TEST_F(CliErrorTest, EndlessTableFileIsRefusedAtTheLimit)
{
    const CliOutcome outcome =
        CliProcess({"export", "-o", "-", "--table", "/dev/zero"}).Finish(std::chrono::seconds(3));
    EXPECT_EQ(outcome.exitCode, 2) << outcome.err;
    EXPECT_EQ(outcome.err, "touchtuner-cli: /dev/zero: larger than 64 KiB, not a table file\n");
    EXPECT_EQ(outcome.out, "");
}

TEST_F(CliErrorTest, PortsListsEveryBridgeAndTheSerialPorts)
{
    struct Case {
        std::vector<std::string> args;
        const char* out;
    };
    const Case cases[] = {
        {{"ports", "--sim"}, "usb sim:bridge \u2014 SIM0001\n"},
        {{"ports", "--sim", "--sim-second-bridge"}, "usb sim:bridge \u2014 SIM0001\nusb sim:bridge2 \u2014 SIM0002\n"},
        {{"ports", "--sim", "--sim-fault", "unplug"}, ""},
        {{"ports", "--sim", "--sim-second-bridge", "--json"},
         "{\"serial\":[],\"usb\":[{\"path\":\"sim:bridge\",\"serial_number\":\"SIM0001\",\"name\":\"SIM0001\"},"
         "{\"path\":\"sim:bridge2\",\"serial_number\":\"SIM0002\",\"name\":\"SIM0002\"}]}\n"},
    };
    for (const Case& c : cases) {
        const CliOutcome outcome = RunCli(c.args);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        EXPECT_EQ(outcome.out, c.out);
    }

    // The machine's own devices: whatever is there, every line names a kind and a path.
    const CliOutcome machine = RunCli({"ports"});
    EXPECT_EQ(machine.exitCode, 0) << machine.err;
    for (const std::string& entry : Lines(machine.out)) {
        EXPECT_TRUE(entry.rfind("serial /dev/", 0) == 0 || entry.rfind("usb /", 0) == 0) << entry;
    }
    const CliOutcome machineJson = RunCli({"ports", "--json"});
    EXPECT_EQ(machineJson.exitCode, 0) << machineJson.err;
    EXPECT_EQ(machineJson.out.rfind("{\"serial\":[", 0), 0u) << machineJson.out;
}

// The simulated board's options under their own heading, after the real links; value names plain,
// without the parser's type tags.
TEST_F(CliErrorTest, HelpGroupsTheSimulatedBoardAndNamesValuesPlainly)
{
    for (const char* command : {"read", "apply", "stream", "stats", "scan", "export", "ports"}) {
        SCOPED_TRACE(command);
        const CliOutcome outcome = RunCli({command, "--help"});
        ASSERT_EQ(outcome.exitCode, 0);
        const size_t heading = outcome.out.find("\nSimulated board:\n");
        ASSERT_NE(heading, std::string::npos) << outcome.out;
        for (const char* option : {"--sim ", "--sim-fault"})
            EXPECT_GT(outcome.out.find(option), heading) << option;
        if (std::string(command) != "ports") {
            EXPECT_LT(outcome.out.find("--usb"), heading);
            for (const char* option : {"--sim-serial", "--sim-press", "--sim-late-every", "--sim-pull"})
                EXPECT_GT(outcome.out.find(option), heading) << option;
        }
        for (const char* tag : {"INT:", ":INT", " INT ", "FLOAT", "TEXT", ":SECONDS", "UINT"})
            EXPECT_EQ(outcome.out.find(tag), std::string::npos) << tag << "\n" << outcome.out;
    }
}

TEST_F(CliErrorTest, EveryCommandHasHelp)
{
    struct Case {
        const char* command;
        const char* mentions;
    };
    const Case cases[] = {
        {"ports", "--sim"},           {"read", "--json"},
        {"apply", "--verify"},        {"stream", "no spike filter"},
        {"scan", "--dwell-ms"},       {"export", "--output"},
    };
    for (const Case& c : cases) {
        const CliOutcome outcome = RunCli({c.command, "--help"});
        EXPECT_EQ(outcome.exitCode, 0) << c.command;
        EXPECT_NE(outcome.out.find(c.mentions), std::string::npos) << c.command << "\n" << outcome.out;
    }
}

} // namespace
