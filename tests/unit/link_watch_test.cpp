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

constexpr ReadResult kData = ReadResult::Data;
constexpr ReadResult kTimeOut = ReadResult::TimedOut;
constexpr ReadResult kGone = ReadResult::Gone;

struct Poll {
    int atMs;
    ReadResult poll;
    Verdict verdict;
};

struct WatchCase {
    const char* name;
    std::vector<Poll> polls;
};

TEST(LinkWatch, ARunOfFailuresIsShownOnceAndEndsInLostAfterAFewHundredMillisecondsOrAtOnceWhenGone)
{
    const WatchCase cases[] = {
        // A link that fails fast without a hang-up fails a poll every 5 ms: the time decides.
        {"fast failures",
         {{0, kData, Verdict::Alive},
          {5, kTimeOut, Verdict::FirstFailure},
          {10, kTimeOut, Verdict::Failing},
          {15, kTimeOut, Verdict::Failing},
          {300, kTimeOut, Verdict::Failing},
          {305, kTimeOut, Verdict::Lost}}},
        // A bridge the system reports gone ends the session at once, even inside a run of time-outs.
        {"bridge reported gone", {{0, kData, Verdict::Alive}, {5, kGone, Verdict::Lost}}},
        {"gone after time-outs",
         {{0, kTimeOut, Verdict::FirstFailure}, {105, kGone, Verdict::Lost}}},
        // A silent board fails by its 100 ms time-out: the third one in a row decides.
        {"board silent",
         {{100, kTimeOut, Verdict::FirstFailure},
          {205, kTimeOut, Verdict::Failing},
          {310, kTimeOut, Verdict::Failing},
          {415, kTimeOut, Verdict::Lost}}},
        // Two long failures are not yet a run of three.
        {"two slow failures",
         {{0, kTimeOut, Verdict::FirstFailure}, {400, kTimeOut, Verdict::Failing}, {405, kTimeOut, Verdict::Lost}}},
        // An answer ends the run: the next failure starts a new one and is shown again.
        {"hiccup",
         {{0, kTimeOut, Verdict::FirstFailure},
          {250, kTimeOut, Verdict::Failing},
          {255, kData, Verdict::Alive},
          {260, kTimeOut, Verdict::FirstFailure},
          {265, kTimeOut, Verdict::Failing},
          {500, kTimeOut, Verdict::Failing},
          {560, kTimeOut, Verdict::Lost}}},
    };
    for (const WatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        LinkWatch watch;
        const Clock::time_point start = Clock::now();
        for (const Poll& poll : c.polls) {
            SCOPED_TRACE(poll.atMs);
            EXPECT_EQ(watch.Record(poll.poll, start + milliseconds(poll.atMs)), poll.verdict);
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
