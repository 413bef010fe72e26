// One window session on the USB link, the window unchanged: its hidapi backend finds the bridge
// through libudev among devices of the same vendor, and the samples it charts are the board's.
#include "FakeHidrawBus.h"
#include "HidrawTestSetup.h"

#include "BoardTestSupport.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// Every sample the window's feed carries, in the board's terms (0-based channel).
class SampleCollector : public SampleConsumer {
public:
    void OnSample(const SampleRecord& record) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_samples.push_back({record.channel - 1, record.sample, record.touchMask});
    }
    std::vector<SimSentSample> Samples() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_samples;
    }

private:
    mutable std::mutex m_lock;
    std::vector<SimSentSample> m_samples;
};

using HidrawWindowTest = BoardTest;

TEST_F(HidrawWindowTest, UsbSessionChartsTheSamplesTheBridgeSent)
{
    FakeHidrawBus bus(HidrawSocketFolder());
    const int other = bus.Add({0x0483, 0x1234, "OTHER01", "Touch", "Keypad"}, nullptr);
    bus.Add({0x0483, 0xE75E, "SIM0001", "Touch", "Bridge"}, board);
    SampleCollector collector;
    probe->sampleFeed().Subscribe(collector);
    board->SentLog().Begin();

    PressStart();
    ASSERT_TRUE(probe->hidSessionActive()) << StatusText().utf8_string();
    EXPECT_EQ(StatusText(), U8(">>> 连接成功，开始触摸调试."));
    EXPECT_TRUE(WaitFor([&] { return collector.Samples().size() >= 50; }, std::chrono::seconds(30)));
    PressStart();

    probe->sampleFeed().Unsubscribe(collector);
    board->SentLog().End();
    EXPECT_FALSE(probe->hidSessionActive());
    // The exit-debug report is on its way through the socket: the bridge's side takes it in its own time.
    EXPECT_TRUE(WaitFor([&] { return !board->InDebugMode(); }));
    const std::vector<SimSentSample> charted = collector.Samples();
    const std::vector<SimSentSample> sent = board->SentLog().Samples();
    ASSERT_GE(charted.size(), 50u);
    ASSERT_GE(sent.size(), charted.size());
    // A reply that comes later than the link waits for it (a loaded machine) is a failed poll, its
    // sample not charted: what is charted is what the bridge sent, in its order, none other.
    auto next = sent.begin();
    for (size_t i = 0; i < charted.size(); ++i) {
        next = std::find(next, sent.end(), charted[i]);
        ASSERT_NE(next, sent.end()) << "the window got other samples than the bridge sent, from sample " << i;
        ++next;
    }
    EXPECT_EQ(bus.Opens(other), 0);
}

} // namespace
