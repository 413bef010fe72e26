// The two session links that the window and touchtuner-cli share, driven through their common face
// against the simulated board: the table read and written back, samples streamed onto the feed
// stamped with their channel, a channel switch that reaches the board, a stop that stops, a bad
// table refused before it reaches the board, and a pulled bridge or adapter told as a lost link.
#include "debug/HidSessionLink.h"
#include "debug/SerialSessionLink.h"
#include "params/WriteVerify.h"
#include "sim/SimBoard.h"
#include "sim/SimHidBackend.h"
#include "sim/SimSerialPty.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Collects what the link publishes and whether it said it was lost.
class LinkListener : public SampleConsumer {
public:
    void OnSample(const SampleRecord& record) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_records.push_back(record);
        m_changed.notify_all();
    }
    void Lost()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_lost = true;
        m_changed.notify_all();
    }
    // Waits until a record of the channel has come after the first `from` records.
    bool AwaitChannel(int channel, size_t from = 0)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_changed.wait_for(hold, 20s, [&] {
            for (size_t i = from; i < m_records.size(); ++i) {
                if (m_records[i].channel == channel)
                    return true;
            }
            return false;
        });
    }
    bool AwaitLost()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_changed.wait_for(hold, 20s, [&] { return m_lost; });
    }
    std::vector<SampleRecord> Records()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_records;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<SampleRecord> m_records;
    bool m_lost = false;
};

// The failures a link reported, as codes.
class FailureLog : public StatusSink {
public:
    void ReportFailure(const CommandFailure& failure) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_failures.push_back(failure);
    }
    std::vector<CommandFailure> Failures()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_failures;
    }

private:
    std::mutex m_lock;
    std::vector<CommandFailure> m_failures;
};

// The table as a streaming board sends it, frame by frame, on the link's reader thread.
class StreamedTable {
public:
    void Count(const ChannelCountFrame& frame)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_table.count = frame.count;
        m_changed.notify_all();
    }
    void Settings(const ChannelSettingsFrame& frame)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (frame.channelIndex < kChannelTableSize) {
            m_table.mapping[frame.channelIndex] = frame.mapping;
            m_table.threshold[frame.channelIndex] = frame.threshold;
            ++m_settings;
        }
        m_changed.notify_all();
    }
    // Forgets what came: the next Await waits for the table sent from now on.
    void Reset()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_table = BoardTable();
        m_settings = 0;
    }
    // Waits for the count and that many settings frames.
    bool Await(BoardTable& table)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        const bool complete = m_changed.wait_for(hold, 20s, [&] { return m_table.count > 0 && m_settings >= m_table.count; });
        table.count = m_table.count;
        table.mapping = m_table.mapping;
        table.threshold = m_table.threshold;
        return complete;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    BoardTable m_table;
    int m_settings = 0;
};

BoardTable Table(std::vector<std::pair<int32_t, int32_t>> channels)
{
    BoardTable table;
    table.count = static_cast<int8_t>(channels.size());
    for (size_t i = 0; i < channels.size(); ++i) {
        table.mapping[i] = channels[i].first;
        table.threshold[i] = channels[i].second;
    }
    return table;
}

std::vector<std::pair<int, int>> BoardChannels(const SimBoard& board, int count)
{
    std::vector<std::pair<int, int>> channels;
    for (int i = 0; i < count; ++i)
        channels.emplace_back(board.Mapping(i), board.Threshold(i));
    return channels;
}

// A serial board stores the table when its frames have crossed the line; the bridge's at once.
std::vector<std::pair<int, int>> AwaitBoardChannels(const SimBoard& board, const std::vector<std::pair<int, int>>& wanted)
{
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (BoardChannels(board, static_cast<int>(wanted.size())) != wanted && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    return BoardChannels(board, static_cast<int>(wanted.size()));
}

// A link on the simulated board, not yet entered.
struct LinkRig {
    std::shared_ptr<SimBoard> board = std::make_shared<SimBoard>(7);
    SampleFeed feed;
    LinkListener listener;
    FailureLog status;
    StreamedTable streamed;
    SimSerialPty pty;
    std::unique_ptr<SessionLink> link;
};

struct LinkCase {
    const char* name;
    std::function<bool(LinkRig&)> make;
    TableRead read;                 // how the table comes
    std::vector<bool> writesTaken;  // what the board confirms of a write
    FailedStep lost;
};

const LinkCase kLinks[] = {
    {"hid",
     [](LinkRig& rig) {
         rig.link = std::make_unique<HidSessionLink>(std::make_shared<SimHidBackend>(rig.board), rig.feed,
                                                     rig.status, [&rig] { rig.listener.Lost(); });
         return true;
     },
     TableRead::Read,
     {false, true},
     FailedStep::BridgeLost},
    {"serial",
     [](LinkRig& rig) {
         if (!rig.pty.Start(rig.board))
             return false;
         auto link = std::make_unique<SerialSessionLink>(
             rig.feed, rig.status,
             SerialSessionLink::Receivers{[&rig](const ChannelSettingsFrame& f) { rig.streamed.Settings(f); },
                                          [&rig](const ChannelCountFrame& f) { rig.streamed.Count(f); }, nullptr,
                                          [&rig] { rig.listener.Lost(); }});
         link->SetPort(rig.pty.SlavePath(), 115200);
         rig.link = std::move(link);
         return true;
     },
     TableRead::Streamed,
     {},
     FailedStep::PortLost},
};

// The link made on the rig, entered, its table read and its stream started; channel is the board's.
void StartStreaming(LinkRig& rig, const LinkCase& c, int channel)
{
    rig.board->SetSpikes(false);
    rig.feed.Subscribe(rig.listener);
    ASSERT_TRUE(c.make(rig));
    ASSERT_TRUE(rig.link->Enter());
    BoardTable table;
    ASSERT_EQ(rig.link->ReadTable(table), c.read);
    ASSERT_TRUE(rig.link->Start());
    ASSERT_TRUE(rig.listener.AwaitChannel(channel)) << "the board's channel streams";
}

TEST(SessionLink, ReadsTheTableWritesItBackAndRefusesABadOneOnBothLinks)
{
    for (const LinkCase& c : kLinks) {
        SCOPED_TRACE(c.name);
        LinkRig rig;
        ASSERT_TRUE(rig.board->SetChannelCount(2));
        ASSERT_TRUE(rig.board->SetParameters(0, 3, 40));
        ASSERT_TRUE(rig.board->SetParameters(1, 1, 90));
        ASSERT_TRUE(c.make(rig));
        SessionLink& link = *rig.link;
        EXPECT_EQ(link.Traits().lost, c.lost);

        ASSERT_TRUE(link.Enter());
        BoardTable table;
        ASSERT_EQ(link.ReadTable(table), c.read);
        if (c.read == TableRead::Streamed) {
            ASSERT_TRUE(link.Start());
            ASSERT_TRUE(rig.streamed.Await(table)) << "the table comes as frames once started";
            link.Stop();
        }
        EXPECT_EQ(table.count, 2);
        EXPECT_EQ(table.mapping[0], 3);
        EXPECT_EQ(table.threshold[0], 40);
        EXPECT_EQ(table.mapping[1], 1);
        EXPECT_EQ(table.threshold[1], 90);

        std::vector<bool> taken;
        ASSERT_TRUE(link.WriteTable(Table({{5, 60}, {2, 255}}), [&](bool last) { taken.push_back(last); }));
        EXPECT_EQ(taken, c.writesTaken);
        EXPECT_TRUE(link.Leave());
        EXPECT_FALSE(rig.board->InDebugMode());
        const std::vector<std::pair<int, int>> written{{5, 60}, {2, 255}};
        EXPECT_EQ(AwaitBoardChannels(*rig.board, written), written);

        // Threshold 29 on the second channel: the first channel's frame may go, the board keeps
        // nothing, and the code names channel 2.
        EXPECT_FALSE(link.ApplyTable(Table({{7, 70}, {4, 29}}), nullptr));
        EXPECT_EQ(BoardChannels(*rig.board, 2), written);
        EXPECT_FALSE(rig.board->InDebugMode());
        const std::vector<CommandFailure> failures = rig.status.Failures();
        ASSERT_EQ(failures.size(), c.writesTaken.empty() ? 1u : 2u) << "the HID controller is asked twice";
        for (const CommandFailure& failure : failures) {
            EXPECT_EQ(failure.step, FailedStep::ThresholdRange);
            EXPECT_EQ(failure.channel, 2);
        }

        // A whole apply of a good table reaches the board.
        EXPECT_TRUE(link.ApplyTable(Table({{9, 31}, {0, 32}}), nullptr));
        const std::vector<std::pair<int, int>> applied{{9, 31}, {0, 32}};
        EXPECT_EQ(AwaitBoardChannels(*rig.board, applied), applied);
        rig.link.reset();  // the link goes before the board's line
        rig.pty.Stop();
    }
}

TEST(SessionLink, StreamsSwitchesChannelsStopsAndTellsALostLinkOnBothLinks)
{
    for (const LinkCase& c : kLinks) {
        SCOPED_TRACE(c.name);
        LinkRig rig;
        ASSERT_NO_FATAL_FAILURE(StartStreaming(rig, c, 1));
        SessionLink& link = *rig.link;

        const size_t beforeSwitch = rig.listener.Records().size();
        ASSERT_TRUE(link.SelectChannel(3));
        ASSERT_TRUE(rig.listener.AwaitChannel(3, beforeSwitch)) << "samples of the new channel";
        // A serial board switches when the select frame has crossed the line: by its first sample
        // of the new channel at the latest.
        EXPECT_EQ(rig.board->CurrentChannelIndex(), 2);

        const std::vector<SampleRecord> records = rig.listener.Records();
        for (size_t i = 1; i < records.size(); ++i)
            ASSERT_LE(records[i - 1].timeMs, records[i].timeMs) << "in arrival order, at " << i;

        link.Stop();
        const size_t afterStop = rig.listener.Records().size();
        // The stop joined the reader or the poll: nothing can come, however long one waits.
        std::this_thread::sleep_for(1s);
        EXPECT_EQ(rig.listener.Records().size(), afterStop) << "nothing is published after the stop";

        ASSERT_TRUE(link.Start());
        ASSERT_TRUE(rig.listener.AwaitChannel(3, afterStop)) << "a new start streams again";
        rig.board->Faults().Set(SimFault::Unplugged, true);
        EXPECT_TRUE(rig.listener.AwaitLost());
        link.Close();
        rig.link.reset();  // the link goes before the board's line
        rig.pty.Stop();
    }
}

// Write and verify in the middle of a session: the board holding what was written, a board that
// keeps another value (named), and a link lost between the write and the read-back (nothing resumed).
TEST(SessionLink, WritesAndVerifiesInASessionOnBothLinks)
{
    struct VerifyCase {
        const char* name;
        SimFault fault;  // switched on for the write (StoresOther) or after it (Unplugged)
        WriteVerifyOutcome outcome;
        std::vector<std::pair<int, int>> stored;
    };
    const VerifyCase cases[] = {
        {"Verified", SimFault::NoReply, WriteVerifyOutcome::Verified, {{5, 60}, {2, 255}}},
        {"BoardStoresOther", SimFault::StoresOther, WriteVerifyOutcome::Differs, {{5, 60}, {2, 254}}},
        {"LostAfterTheWrite", SimFault::Unplugged, WriteVerifyOutcome::Lost, {{5, 60}, {2, 255}}},
    };
    for (const LinkCase& c : kLinks) {
        for (const VerifyCase& v : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + v.name);
            LinkRig rig;
            ASSERT_TRUE(rig.board->SetChannelCount(2));
            ASSERT_TRUE(rig.board->SetCurrentChannelIndex(1));
            ASSERT_NO_FATAL_FAILURE(StartStreaming(rig, c, 2));
            SessionLink& link = *rig.link;

            BoardTable written = Table({{5, 60}, {2, 255}});
            written.current = 2;
            if (v.fault == SimFault::StoresOther)
                rig.board->Faults().Set(v.fault, true);
            std::vector<bool> taken;
            const WriteVerifyResult write = WriteForVerify(link, written, [&](bool last) { taken.push_back(last); });
            ASSERT_EQ(write.outcome, WriteVerifyOutcome::Written);
            EXPECT_EQ(taken, c.writesTaken);
            // The read-back follows at once: a serial board may not have read the frames yet.
            const std::vector<SampleRecord> before = rig.listener.Records();

            if (v.fault == SimFault::Unplugged)
                rig.board->Faults().Set(v.fault, true);
            rig.streamed.Reset();
            WriteVerifyResult read = ReadBackAndResume(link, written);
            if (v.outcome == WriteVerifyOutcome::Lost) {
                // The bridge is found gone at once; a port that opens again hangs up on its reader.
                if (read.outcome == WriteVerifyOutcome::ReadLater)
                    EXPECT_TRUE(rig.listener.AwaitLost());
                else
                    EXPECT_EQ(read.outcome, WriteVerifyOutcome::Lost);
                link.Close();
                rig.link.reset();
                rig.pty.Stop();
                continue;
            }
            if (read.outcome == WriteVerifyOutcome::ReadLater) {
                StreamedReadBack streamed(written);
                BoardTable sent;
                ASSERT_TRUE(rig.streamed.Await(sent)) << "the table comes as frames once resumed";
                streamed.TakeCount(sent.count);
                for (int i = 0; i < sent.count; ++i)
                    streamed.TakeChannel(i, sent.mapping[i], sent.threshold[i]);
                ASSERT_TRUE(streamed.Complete());
                read = streamed.Result();
            }
            EXPECT_EQ(read.outcome, v.outcome);
            EXPECT_EQ(BoardChannels(*rig.board, 2), v.stored);
            EXPECT_EQ(read.firstDifference, v.outcome == WriteVerifyOutcome::Differs ? 1 : -1);
            EXPECT_EQ(read.board.threshold[1], v.stored[1].second);
            EXPECT_EQ(read.board.current, 2);
            // The stream goes on, on the same channel, its time running on from before the write.
            ASSERT_TRUE(rig.listener.AwaitChannel(2, before.size())) << "the session streams again";
            const std::vector<SampleRecord> after = rig.listener.Records();
            EXPECT_GE(after[before.size()].timeMs, before.back().timeMs);
            link.Stop();
            link.Leave();
            rig.link.reset();  // the link goes before the board's line
            rig.pty.Stop();
        }
    }
}

TEST(WriteVerify, FirstDifferingChannelLooksAtTheWrittenChannels)
{
    const BoardTable written = Table({{1, 50}, {2, 60}, {3, 70}});
    struct Case {
        const char* name;
        BoardTable board;
        int expected;
    };
    const Case cases[] = {
        {"Same", Table({{1, 50}, {2, 60}, {3, 70}}), -1},
        {"BoardHasMore", Table({{1, 50}, {2, 60}, {3, 70}, {9, 99}}), -1},
        {"Mapping", Table({{1, 50}, {4, 60}, {3, 70}}), 1},
        {"Threshold", Table({{1, 50}, {2, 60}, {3, 71}}), 2},
        {"BoardHasFewer", Table({{1, 50}}), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstDifferingChannel(written, c.board), c.expected) << c.name;
}

} // namespace

// A channel switch of the bridge polls again only inside a running stream: one made after the
// session has ended (the guide still stepping through channels, say) must not bring samples back.
TEST(HidSessionLinkSwitch, PollsAgainOnlyWhileStreaming)
{
    struct SwitchCase {
        const char* name;
        std::function<void(HidSessionLink&, LinkRig&)> before;
        bool polls;
    };
    const SwitchCase cases[] = {
        {"Streaming", [](HidSessionLink& l, LinkRig&) { l.Start(); }, true},
        {"EnteredNotStarted", [](HidSessionLink&, LinkRig&) {}, false},
        {"Stopped",
         [](HidSessionLink& l, LinkRig&) {
             l.Start();
             l.Stop();
         },
         false},
        {"Left",
         [](HidSessionLink& l, LinkRig&) {
             l.Start();
             l.Leave();
         },
         false},
        {"LostAndClosedThenBack",
         [](HidSessionLink& l, LinkRig& rig) {
             l.Start();
             rig.board->Faults().Set(SimFault::Unplugged, true);
             ASSERT_TRUE(rig.listener.AwaitLost());
             l.Close();
             rig.board->Faults().Set(SimFault::Unplugged, false);
         },
         false},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRig rig;
        ASSERT_TRUE(kLinks[0].make(rig));
        auto& link = static_cast<HidSessionLink&>(*rig.link);
        ASSERT_TRUE(link.Enter());
        c.before(link, rig);
        link.SelectChannel(2);
        EXPECT_EQ(link.Polling(), c.polls);
        link.Close();
    }
}
