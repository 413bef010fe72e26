// The pauses the links keep so that the board can act on each step, checked as the steps the link
// took (commands on the bridge, pauses asked of its pacer) rather than as times on a clock: 50 ms
// after an accepted enter-debug, 20 ms between the parameter reads and writes, 30 ms around and
// after a channel switch and 5 ms before every poll, on the bridge.
#include "debug/HidSessionLink.h"
#include "sim/SimBoard.h"
#include "sim/SimHidBackend.h"
#include "support/NoFailures.h"
#include "support/StepLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Steps = std::vector<std::string>;

BoardTable TwoChannels()
{
    BoardTable table;
    table.count = 2;
    table.mapping[0] = 3;
    table.threshold[0] = 40;
    table.mapping[1] = 4;
    table.threshold[1] = 90;
    return table;
}

struct HidPacingCase {
    const char* name;
    std::function<void(HidSessionLink&)> before;  // steps not looked at
    std::function<bool(HidSessionLink&)> action;
    Steps expected;
};

const HidPacingCase kHidCases[] = {
    {"EnterWaitsAfterTheAcceptedStatus", nullptr, [](HidSessionLink& l) { return l.Enter(); },
     {"cmd 64", "cmd 47", "pause 50"}},
    {"TableReadTwiceTwentyApart", [](HidSessionLink& l) { l.Enter(); },
     [](HidSessionLink& l) {
         BoardTable table;
         return l.ReadTable(table) == TableRead::Read;
     },
     {"cmd 63", "cmd 66", "pause 20", "cmd 66"}},
    {"TableWrittenTwiceEachAfterAPause", [](HidSessionLink& l) { l.Enter(); },
     [](HidSessionLink& l) { return l.WriteTable(TwoChannels(), nullptr); },
     {"pause 20", "cmd 60", "pause 20", "cmd 60"}},
    {"ApplyPausesBeforeEnteringAndLeavesAfterTheWrites", nullptr,
     [](HidSessionLink& l) { return l.ApplyTable(TwoChannels(), nullptr); },
     {"pause 20", "cmd 64", "cmd 47", "pause 50", "pause 20", "cmd 60", "pause 20", "cmd 60", "cmd 65"}},
    {"ChannelSwitchQuietAroundTheCommand", [](HidSessionLink& l) { l.Enter(); },
     [](HidSessionLink& l) {
         const bool switched = l.SelectChannel(3);
         l.Stop();
         return switched;
     },
     {"pause 30", "cmd 61", "pause 30", "pause 30"}},
};

void PrintTo(const HidPacingCase& c, std::ostream* out)
{
    *out << c.name;
}

class HidPacingTest : public ::testing::TestWithParam<HidPacingCase> {};

TEST_P(HidPacingTest, TheLinkPausesWhereTheBoardNeedsIt)
{
    const HidPacingCase& c = GetParam();
    StepLog log;
    RecordingPacer pacer(log);
    NoFailures status;
    SampleFeed feed;
    auto board = std::make_shared<SimBoard>(7);
    ASSERT_TRUE(board->SetChannelCount(2));
    HidSessionLink link(std::make_shared<CommandLoggingBackend>(std::make_shared<SimHidBackend>(board), log), feed,
                        status);
    link.SetPacer(pacer);
    if (c.before)
        c.before(link);
    log.Clear();

    ASSERT_TRUE(c.action(link));

    // A switch starts the poll again: whatever follows the expected steps can only be polls.
    const Steps steps = log.Steps();
    ASSERT_GE(steps.size(), c.expected.size());
    EXPECT_EQ(Steps(steps.begin(), steps.begin() + static_cast<long>(c.expected.size())), c.expected);
    for (size_t i = c.expected.size(); i < steps.size(); ++i)
        EXPECT_TRUE(steps[i] == "pause 5" || steps[i] == "cmd 62") << steps[i];
    link.Close();
}

INSTANTIATE_TEST_SUITE_P(Steps, HidPacingTest, ::testing::ValuesIn(kHidCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HidPacing, EveryPollComesAfterItsPause)
{
    StepLog log;
    RecordingPacer pacer(log);
    NoFailures status;
    SampleFeed feed;
    auto board = std::make_shared<SimBoard>(7);
    HidSessionLink link(std::make_shared<CommandLoggingBackend>(std::make_shared<SimHidBackend>(board), log), feed,
                        status);
    link.SetPacer(pacer);
    ASSERT_TRUE(link.Enter());
    log.Clear();

    ASSERT_TRUE(link.Start());
    // Waits for polls that must come; the bound only ends a broken run.
    for (int i = 0; i < 2000 && log.Steps().size() < 20; ++i)
        SleepingPacer().Pause(std::chrono::milliseconds(5));
    link.Stop();

    const Steps steps = log.Steps();
    ASSERT_GE(steps.size(), 20u);
    for (size_t i = 0; i + 1 < steps.size(); i += 2) {
        EXPECT_EQ(steps[i], "pause 5") << "step " << i;
        EXPECT_EQ(steps[i + 1], "cmd 62") << "step " << i + 1;
    }
    link.Close();
}

} // namespace
