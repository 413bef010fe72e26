// touchtuner-cli's failures: one line on standard error, an exit code per kind (2 usage, 3 device,
// 4 file), and nothing sent to the board or left half-written on disk.
#include "cli_board.h"
#include "cli_process.h"

#include <gtest/gtest.h>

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
            {{"apply", "--sim", "--sim-fault", "unplug", "--map", "1,2", "--threshold", "50,29"}, "通道2 : "},
            {{"apply", "--sim", "--sim-fault", "unplug", "--map", "1", "--threshold", "256"}, "通道1 : "},
            // The header gets the same check: no low bytes of values the firmware cannot take.
            {{"export", "-o", out, "--map", "9,0,3", "--threshold", "60,300,255"},
             "通道2 : 触发阈值参数错误，请检查数值范围: 30~250！ (threshold 300, accepted 30..255)"},
            {{"export", "-o", out, "--map", "0", "--threshold", "-7"}, "通道1 : "},
            // Range errors in the program's words, not the parser's.
            {{"stream", "--sim", "--channel", "11"}, "--channel: 11 is out of range; give a whole number in 1..10"},
            {{"stream", "--sim", "--channel", "0x2"}, "--channel: '0x2' is not a whole number"},
            {{"stream", "--sim", "--seconds", "0"}, "--seconds: '0' is not a time"},
            {{"stream", "--sim", "--seconds", "nan"}, "--seconds: 'nan' is not a time"},
            {{"stream", "--sim", "--seconds", "-2"}, "--seconds: '-2' is not a time"},
            {{"stream", "--sim", "--samples", "0"}, "--samples: 0 is out of range; give a whole number of 1 or more"},
            {{"stream", "--sim", "--samples", "99999999999999999999"}, "--samples: 99999999999999999999 is out of range"},
            {{"read", "--sim-serial", "--baud", "0"}, "--baud: 0 is out of range"},
            {{"stream", "--sim", "--seconds", "1", "--samples", "5"}, "excludes"},
            {{"stream", "--sim", "--samples", "many"}, "--samples: 'many' is not a whole number"},
            {{"frobnicate", "--sim"}, "unknown command 'frobnicate'; the commands are ports, read, apply, stream, stats, export"},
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
            {{"read", "--sim", "--sim-fault", "no-reply"}, "did not enter debug mode"},
            {{"read", "--sim", "--sim-fault", "late-reply"}, "did not enter debug mode"},
            {{"read", "--sim", "--sim-fault", "status"}, "(Error Code: 05. Enter the debug failed.)"},
            {{"read", "--sim", "--sim-fault", "wrong-signature"}, "did not report its channels"},
            {{"apply", "--sim", "--sim-fault", "status", "--map", "1", "--threshold", "50"}, "Error Code: 05."},
            {{"stream", "--sim", "--sim-fault", "no-reply", "--samples", "3"}, "did not enter debug mode"},
            {{"export", "--sim", "--sim-fault", "unplug", "-o", "/tmp/never-written.h"}, "no HID bridge"},
            // A board's mapping the header cannot hold is the board's fault.
            {{"export", "--sim", "--sim-fault", "mapping-above-9", "-o", out},
             "通道1 : 触发阈值参数错误，请检查数值范围: 30~250！ (mapping 12, accepted 0..9)"},
            {{"export", "--sim-serial", "--sim-fault", "mapping-above-9", "-o", out},
             "(mapping 12, accepted 0..9)"},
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

// A port that hangs up mid-stream ends the run with a device error and leaves no file behind.
TEST_F(CliErrorTest, PortLostMidStreamLeavesNoFile)
{
    SimSerialPty::Options options;
    options.unplugAfterMs = 300;
    PtyBoard target(options);
    ASSERT_FALSE(target.path.empty());
    TempFolder folder;
    const CliOutcome outcome = RunCli({"stream", "--serial", target.path, "--csv", folder.Path("log.csv")});
    EXPECT_EQ(outcome.exitCode, 3) << outcome.err;
    EXPECT_NE(outcome.err.find("lost"), std::string::npos) << outcome.err;
    EXPECT_TRUE(folder.Names().empty());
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

TEST_F(CliErrorTest, PortsListsOnlyBridgesAndSerialPorts)
{
    const CliOutcome sim = RunCli({"ports", "--sim"});
    EXPECT_EQ(sim.exitCode, 0) << sim.err;
    EXPECT_EQ(sim.out, "usb sim:bridge\n");

    const CliOutcome unplugged = RunCli({"ports", "--sim", "--sim-fault", "unplug"});
    EXPECT_EQ(unplugged.exitCode, 0) << unplugged.err;
    EXPECT_EQ(unplugged.out, "");

    // The machine's own devices: whatever is there, every line names a kind and a path.
    const CliOutcome machine = RunCli({"ports"});
    EXPECT_EQ(machine.exitCode, 0) << machine.err;
    for (const std::string& entry : Lines(machine.out)) {
        EXPECT_TRUE(entry.rfind("serial /dev/", 0) == 0 || entry.rfind("usb /", 0) == 0) << entry;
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
        {"export", "--output"},
    };
    for (const Case& c : cases) {
        const CliOutcome outcome = RunCli({c.command, "--help"});
        EXPECT_EQ(outcome.exitCode, 0) << c.command;
        EXPECT_NE(outcome.out.find(c.mentions), std::string::npos) << c.command << "\n" << outcome.out;
    }
}

} // namespace
