// touchtuner-cli stream --reconnect: a simulated board behind a link that is pulled mid-stream and
// plugged back on a new pseudo-terminal; the CSV goes on, and only the time column shows the gap.
#include "cli_process.h"

#include "sim/SimPortPlug.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <thread>

using namespace clitest;
using namespace std::chrono_literals;

namespace {

struct Row {
    long long timeMs = 0;
    int channel = 0;
};

// The rows after the header; fails the test on a line that is not four integers.
std::vector<Row> Rows(const std::string& text)
{
    std::vector<Row> rows;
    const std::vector<std::string> lines = Lines(text);
    if (lines.empty() || lines[0] != "time_ms,channel,sample,touch_mask") {
        ADD_FAILURE() << "no header";
        return rows;
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        Row row;
        long long sample = 0, mask = 0;
        char c1 = 0, c2 = 0, c3 = 0;
        in >> row.timeMs >> c1 >> row.channel >> c2 >> sample >> c3 >> mask;
        EXPECT_TRUE(in && c1 == ',' && c2 == ',' && c3 == ',' && in.peek() == EOF) << lines[i];
        rows.push_back(row);
    }
    return rows;
}

class CliReconnectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::string(CliProgram()).empty())
            GTEST_SKIP() << "touchtuner-cli was not built";
        ASSERT_TRUE(plug.Plug());
    }

    // Lines of the stream's output so far: it is written beside its final name until the stream ends.
    size_t LinesWritten()
    {
        for (const std::string& name : folder.Names()) {
            if (name != "board" && name != "log.csv")
                return Lines(ReadWholeFile(folder.Path(name))).size();
        }
        return 0;
    }

    std::shared_ptr<SimBoard> board = std::make_shared<SimBoard>();
    TempFolder folder;
    SimPortPlug plug{board, folder.Path("board")};
};

TEST_F(CliReconnectTest, TheStreamGoesOnAfterTheBoardReturnsWithTheGapInTheTimeColumn)
{
    const std::string partial = folder.Path("log.csv");
    CliProcess stream({"stream", "--serial", plug.LinkPath(), "--channel", "2", "--reconnect", "--csv", partial});
    ASSERT_TRUE(WaitFor([&] { return LinesWritten() > 10; }, 10s));

    plug.Pull();
    board->SetDebugMode(false); // the returning board starts afresh
    ASSERT_TRUE(board->SetCurrentChannelIndex(0));
    std::this_thread::sleep_for(700ms);
    const size_t rowsWhilePulled = LinesWritten();
    ASSERT_TRUE(plug.Plug());

    ASSERT_TRUE(WaitFor([&] { return board->InDebugMode(); }, 5s)) << "no start frame reached the new board";
    ASSERT_TRUE(WaitFor([&] { return LinesWritten() > rowsWhilePulled + 10; }, 10s));
    EXPECT_EQ(board->CurrentChannelIndex(), 1) << "the channel was not asked for again";
    stream.Signal(SIGINT);
    const CliOutcome outcome = stream.Finish();

    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_NE(outcome.err.find("lost; waiting for it to return"), std::string::npos) << outcome.err;
    const std::vector<Row> rows = Rows(ReadWholeFile(partial));
    ASSERT_GT(rows.size(), 20u);
    long long widestGap = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].channel, 2) << "row " << i;
        if (i > 0) {
            EXPECT_GE(rows[i].timeMs, rows[i - 1].timeMs) << "row " << i;
            widestGap = std::max(widestGap, rows[i].timeMs - rows[i - 1].timeMs);
        }
    }
    EXPECT_GE(widestGap, 600) << "the time column runs on through the wait";
}

TEST_F(CliReconnectTest, TheTimeLimitEndsAStreamStillWaitingWithTheSamplesKept)
{
    const std::string log = folder.Path("log.csv");
    CliProcess stream({"stream", "--serial", plug.LinkPath(), "--reconnect", "--seconds", "4", "--csv", log});
    // Pulled once samples are in the file (it is written in blocks of a few KiB, about a second of
    // samples); a stream already at its end has them in place.
    ASSERT_TRUE(WaitFor([&] { return LinesWritten() > 1 || Lines(ReadWholeFile(log)).size() > 1; }, 10s));
    plug.Pull();

    const CliOutcome outcome = stream.Finish(10s);

    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_FALSE(Rows(ReadWholeFile(log)).empty());
}

// The simulated bridge pulled 400 ms after its first sample for 500 ms. The run is a count of
// samples that cannot all come before the pull (at most 200 a second), so it must ride it out.
TEST(CliBridgeReconnectTest, TheStreamRidesOutAPulledBridgeOnlyWhenAsked)
{
    if (std::string(CliProgram()).empty())
        GTEST_SKIP() << "touchtuner-cli was not built";
    const std::vector<std::string> pulled = {"stream", "--sim", "--sim-pull", "400,500", "--channel", "3", "--samples", "150"};

    std::vector<std::string> riding = pulled;
    riding.push_back("--reconnect");
    const CliOutcome rode = RunCli(riding);
    EXPECT_EQ(rode.exitCode, 0) << rode.err;
    EXPECT_NE(rode.err.find("waiting for it to return"), std::string::npos) << rode.err;
    EXPECT_NE(rode.err.find("back; the stream goes on"), std::string::npos) << rode.err;
    const std::vector<Row> rows = Rows(rode.out);
    ASSERT_GT(rows.size(), 20u);
    long long widestGap = 0;
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].channel, 3) << "row " << i << ": the channel was not asked for again";
        widestGap = std::max(widestGap, rows[i].timeMs - rows[i - 1].timeMs);
    }
    EXPECT_GE(widestGap, 400);
    EXPECT_GT(rows.back().timeMs, 1000) << "the stream went on after the bridge returned";

    const CliOutcome ended = RunCli(pulled);
    EXPECT_EQ(ended.exitCode, 3) << ended.err;
    EXPECT_NE(ended.err.find("the HID bridge was lost"), std::string::npos) << ended.err;
}

TEST(CliBridgeReconnectTest, APullTimetableThatDoesNotReadOrHasNoBridgeIsAUsageError)
{
    if (std::string(CliProgram()).empty())
        GTEST_SKIP() << "touchtuner-cli was not built";
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"stream", "--sim", "--sim-pull", "400"}, "--sim-pull 400: give AT,FOR"},
        {{"stream", "--sim", "--sim-pull", "400,0"}, "FOR above 0"},
        {{"stream", "--sim", "--sim-pull", "-5,100"}, "--sim-pull -5,100"},
        {{"stream", "--sim-serial", "--sim-pull", "400,100"}, "--sim-pull goes with --sim"},
    };
    for (const auto& c : cases) {
        const CliOutcome outcome = RunCli(c.args);
        EXPECT_EQ(outcome.exitCode, 2) << c.message << "\n" << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
}

} // namespace
