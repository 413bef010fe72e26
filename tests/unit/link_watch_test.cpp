// When failed sample polls are shown and when they mean the bridge is gone, and when a serial
// session that hears nothing is reported.
#include "debug/FirstFrameWatch.h"
#include "debug/LinkWatch.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Clock = LinkWatch::Clock;
using std::chrono::milliseconds;
using Verdict = LinkWatch::Verdict;

struct Poll {
    int atMs;
    bool answered;
    Verdict verdict;
};

struct WatchCase {
    const char* name;
    std::vector<Poll> polls;
};

TEST(LinkWatch, ARunOfFailuresIsShownOnceAndEndsInLostAfterAFewHundredMilliseconds)
{
    const WatchCase cases[] = {
        // A pulled bridge fails at once, so a poll fails every 5 ms: the time decides.
        {"bridge gone",
         {{0, true, Verdict::Alive},
          {5, false, Verdict::FirstFailure},
          {10, false, Verdict::Failing},
          {15, false, Verdict::Failing},
          {300, false, Verdict::Failing},
          {305, false, Verdict::Lost}}},
        // A silent board fails by its 100 ms time-out: the third one in a row decides.
        {"board silent",
         {{100, false, Verdict::FirstFailure},
          {205, false, Verdict::Failing},
          {310, false, Verdict::Failing},
          {415, false, Verdict::Lost}}},
        // Two long failures are not yet a run of three.
        {"two slow failures",
         {{0, false, Verdict::FirstFailure}, {400, false, Verdict::Failing}, {405, false, Verdict::Lost}}},
        // An answer ends the run: the next failure starts a new one and is shown again.
        {"hiccup",
         {{0, false, Verdict::FirstFailure},
          {250, false, Verdict::Failing},
          {255, true, Verdict::Alive},
          {260, false, Verdict::FirstFailure},
          {265, false, Verdict::Failing},
          {500, false, Verdict::Failing},
          {560, false, Verdict::Lost}}},
    };
    for (const WatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        LinkWatch watch;
        const Clock::time_point start = Clock::now();
        for (const Poll& poll : c.polls) {
            SCOPED_TRACE(poll.atMs);
            EXPECT_EQ(watch.Record(poll.answered, start + milliseconds(poll.atMs)), poll.verdict);
        }
    }
}

TEST(FirstFrameWatch, WarnsOnlyWhenNothingWasHeardAndTakesTheWarningBackOnce)
{
    FirstFrameWatch watch;
    EXPECT_FALSE(watch.QuietTimeOver()) << "no session yet";

    watch.Start();
    EXPECT_FALSE(watch.FrameHeard()) << "a board on time: nothing to take back";
    EXPECT_FALSE(watch.QuietTimeOver());

    watch.Start();
    EXPECT_TRUE(watch.QuietTimeOver()) << "a silent board";
    EXPECT_FALSE(watch.QuietTimeOver()) << "one warning";
    EXPECT_TRUE(watch.FrameHeard()) << "a late board's first frame";
    EXPECT_FALSE(watch.FrameHeard());

    watch.Start();
    EXPECT_TRUE(watch.QuietTimeOver()) << "each session is watched afresh";
}

// The reader thread hears frames while the GUI thread's quiet time ends: whatever the order, a
// warning is given back exactly when it was given.
TEST(FirstFrameWatch, AFrameRacingTheQuietTimeNeverLeavesAWarningStanding)
{
    for (int round = 0; round < 200; ++round) {
        FirstFrameWatch watch;
        watch.Start();
        int takenBack = 0;
        std::thread reader([&] {
            for (int i = 0; i < 50; ++i)
                takenBack += watch.FrameHeard() ? 1 : 0;
        });
        const bool warned = watch.QuietTimeOver();
        reader.join();
        ASSERT_EQ(takenBack, warned ? 1 : 0) << "round " << round;
    }
}

} // namespace
