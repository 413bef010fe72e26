// The two session links that the window and touchtuner-cli share, driven against the simulated
// board: samples stream onto the feed stamped with their channel, a channel switch reaches the
// board, and a pulled bridge or adapter is told as a lost link.
#include "debug/HidSessionLink.h"
#include "debug/SerialSessionLink.h"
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
        return m_changed.wait_for(hold, 3s, [&] {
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
        return m_changed.wait_for(hold, 3s, [&] { return m_lost; });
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

class QuietStatus : public StatusSink {
public:
    void ReportFailure(const CommandFailure&) override {}
};

// A link on the simulated board, ready for Start: the HID one in the controller's debug mode, the
// serial one with its port open.
struct LinkRig {
    std::shared_ptr<SimBoard> board = std::make_shared<SimBoard>(7);
    SampleFeed feed;
    LinkListener listener;
    QuietStatus status;
    SimSerialPty pty;
    std::unique_ptr<SessionLink> link;
};

struct LinkCase {
    const char* name;
    std::function<bool(LinkRig&)> open;
};

const LinkCase kLinks[] = {
    {"hid",
     [](LinkRig& rig) {
         auto link = std::make_unique<HidSessionLink>(std::make_shared<SimHidBackend>(rig.board), rig.feed,
                                                      rig.status, [&rig] { rig.listener.Lost(); });
         int8_t count = 0;
         int32_t current = 0;
         const bool ready = link->Open() && link->Controller().EnterDebug() && link->GetChannel(count, current);
         rig.link = std::move(link);
         return ready;
     }},
    {"serial",
     [](LinkRig& rig) {
         if (!rig.pty.Start(rig.board))
             return false;
         auto link = std::make_unique<SerialSessionLink>(
             rig.feed, rig.status, SerialSessionLink::Receivers{nullptr, nullptr, nullptr, [&rig] { rig.listener.Lost(); }});
         const bool ready = link->Open(rig.pty.SlavePath(), 115200);
         rig.link = std::move(link);
         return ready;
     }},
};

TEST(SessionLink, StreamsSwitchesChannelsAndTellsALostLinkOnBothLinks)
{
    for (const LinkCase& c : kLinks) {
        SCOPED_TRACE(c.name);
        LinkRig rig;
        rig.board->SetSpikes(false);
        rig.feed.Subscribe(rig.listener);
        ASSERT_TRUE(c.open(rig));
        SessionLink& link = *rig.link;

        ASSERT_TRUE(link.Start());
        ASSERT_TRUE(rig.listener.AwaitChannel(1)) << "the board's first channel streams";

        const size_t beforeSwitch = rig.listener.Records().size();
        ASSERT_TRUE(link.SelectChannel(3));
        EXPECT_EQ(rig.board->CurrentChannelIndex(), 2);
        ASSERT_TRUE(rig.listener.AwaitChannel(3, beforeSwitch)) << "samples of the new channel";

        const std::vector<SampleRecord> records = rig.listener.Records();
        for (size_t i = 1; i < records.size(); ++i)
            ASSERT_LE(records[i - 1].timeMs, records[i].timeMs) << "in arrival order, at " << i;

        rig.board->Faults().Set(SimFault::Unplugged, true);
        EXPECT_TRUE(rig.listener.AwaitLost());
        link.Stop();
        rig.link.reset();  // the link goes before the board's line
        rig.pty.Stop();
    }
}

} // namespace
