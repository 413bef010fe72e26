// The pauses of the serial link, checked as the pauses it asked its pacer for rather than as times
// on a clock: 30 ms after every parameter frame, and around a channel switch.
#include "debug/SerialSessionLink.h"
#include "sim/SimBoard.h"
#include "sim/SimSerialPty.h"
#include "support/NoFailures.h"
#include "support/StepLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Steps = std::vector<std::string>;

BoardTable ThreeChannels()
{
    BoardTable table;
    table.count = 3;
    const int32_t mappings[] = {3, 4, 5};
    const int32_t thresholds[] = {40, 90, 200};
    for (int i = 0; i < 3; ++i) {
        table.mapping[i] = mappings[i];
        table.threshold[i] = thresholds[i];
    }
    return table;
}

// The serial board takes one parameter frame per channel and needs 30 ms after each; the switch
// waits for the reader to let go of the line and gives the board a moment to act.
TEST(SerialPacing, ParameterFramesAndTheChannelSwitchArePaced)
{
    StepLog log;
    RecordingPacer pacer(log);
    NoFailures status;
    SampleFeed feed;
    auto board = std::make_shared<SimBoard>(7);
    SimSerialPty pty;
    ASSERT_TRUE(pty.Start(board));
    {
        SerialSessionLink link(feed, status, {});
        link.SetPacer(pacer);
        link.SetPort(pty.SlavePath(), 115200);

        ASSERT_TRUE(link.ApplyTable(ThreeChannels(), nullptr));
        EXPECT_EQ(log.Steps(), (Steps{"pause 30", "pause 30", "pause 30"}));

        log.Clear();
        ASSERT_TRUE(link.Enter());
        ASSERT_TRUE(link.Start());
        ASSERT_TRUE(link.SelectChannel(2));
        link.Stop();
        EXPECT_EQ(log.Steps(), (Steps{"pause 100", "pause 5"}));
        link.Close();
    }
    pty.Stop();
}

} // namespace
