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

    size_t RowsSoFar(const std::string& file) { return Lines(ReadWholeFile(file)).size(); }

    std::shared_ptr<SimBoard> board = std::make_shared<SimBoard>();
    TempFolder folder;
    SimPortPlug plug{board, folder.Path("board")};
};

TEST_F(CliReconnectTest, TheStreamGoesOnAfterTheBoardReturnsWithTheGapInTheTimeColumn)
{
    const std::string partial = folder.Path("log.csv");
    CliProcess stream({"stream", "--serial", plug.LinkPath(), "--channel", "2", "--reconnect", "--csv", partial});
    // The output is written beside its final name until the stream ends.
    const auto written = [&] {
        for (const std::string& name : folder.Names()) {
            if (name != "board" && name != "log.csv")
                return RowsSoFar(folder.Path(name));
        }
        return size_t{0};
    };
    ASSERT_TRUE(WaitFor([&] { return written() > 10; }, 10s));

    plug.Pull();
    board->SetDebugMode(false); // the returning board starts afresh
    ASSERT_TRUE(board->SetCurrentChannelIndex(0));
    std::this_thread::sleep_for(700ms);
    const size_t rowsWhilePulled = written();
    ASSERT_TRUE(plug.Plug());

    ASSERT_TRUE(WaitFor([&] { return board->InDebugMode(); }, 5s)) << "no start frame reached the new board";
    ASSERT_TRUE(WaitFor([&] { return written() > rowsWhilePulled + 10; }, 10s));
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
    CliProcess stream({"stream", "--serial", plug.LinkPath(), "--reconnect", "--seconds", "1.5", "--csv", log});
    ASSERT_TRUE(WaitFor([&] { return board->InDebugMode(); }, 10s));
    std::this_thread::sleep_for(300ms);
    plug.Pull();

    const CliOutcome outcome = stream.Finish(10s);

    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_FALSE(Rows(ReadWholeFile(log)).empty());
}

} // namespace
