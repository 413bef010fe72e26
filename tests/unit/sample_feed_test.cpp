// The sample feed: every record reaches every consumer in arrival order, the chart's consumer
// filters and batches while another sees the raw record, and an unsubscribed consumer is left alone.
#include "debug/ChartSampleInput.h"
#include "debug/SampleFeed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

SampleRecord Record(uint64_t timeMs, int16_t sample, uint16_t touchMask = 0)
{
    SampleRecord record;
    record.timeMs = timeMs;
    record.channel = 2;
    record.sample = sample;
    record.touchMask = touchMask;
    return record;
}

// Writes "name:time" into a log shared by the consumers, so the order across them shows.
class LoggingConsumer : public SampleConsumer {
public:
    LoggingConsumer(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
    void OnSample(const SampleRecord& record) override
    {
        m_log.push_back(m_name + ":" + std::to_string(record.timeMs));
        samples.push_back(record.sample);
    }
    std::vector<int16_t> samples;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

TEST(SampleFeed, EveryConsumerGetsEveryRecordInArrivalOrderUntilItLeaves)
{
    SampleFeed feed;
    std::vector<std::string> log;
    LoggingConsumer chart("chart", log);
    LoggingConsumer recorder("recorder", log);
    feed.Subscribe(chart);
    feed.Subscribe(recorder);
    feed.Subscribe(chart);  // a second subscription does not double the calls

    feed.Publish(Record(1, 10));
    feed.Publish(Record(2, 20));
    feed.Unsubscribe(chart);
    feed.Publish(Record(3, 30));

    EXPECT_EQ(log, (std::vector<std::string>{"chart:1", "recorder:1", "chart:2", "recorder:2", "recorder:3"}));
    EXPECT_EQ(chart.samples, (std::vector<int16_t>{10, 20}));
    EXPECT_EQ(recorder.samples, (std::vector<int16_t>{10, 20, 30}));
}

TEST(SampleFeed, TheChartSeesFilteredBatchesWhileAnotherConsumerSeesTheRawRecords)
{
    SampleFeed feed;
    std::vector<std::vector<int16_t>> batches;
    ChartSampleInput chart([&](const int16_t* samples, size_t count) { batches.emplace_back(samples, samples + count); },
                           nullptr);
    std::vector<std::string> log;
    LoggingConsumer recorder("recorder", log);
    feed.Subscribe(chart);
    feed.Subscribe(recorder);

    const int16_t arriving[] = {10, 300, 20, -400, 30, 40, 50};
    uint16_t time = 0;
    for (int16_t sample : arriving) {
        ++time;
        feed.Publish(Record(time, sample, time));
    }

    EXPECT_EQ(batches, (std::vector<std::vector<int16_t>>{{10, 10, 20, 20, 30}}));
    EXPECT_EQ(recorder.samples, (std::vector<int16_t>(std::begin(arriving), std::end(arriving))));
    EXPECT_EQ(chart.TouchMask(), 7) << "the mask of the latest record";
}

TEST(SampleFeed, EachSourceFillsItsOwnBatchAndFiltersAgainstItsOwnSamples)
{
    std::vector<std::vector<int16_t>> batches;
    ChartSampleInput chart([&](const int16_t* samples, size_t count) { batches.emplace_back(samples, samples + count); },
                           nullptr);
    const auto from = [](SampleSource source, int16_t sample) {
        SampleRecord record = Record(0, sample);
        record.source = source;
        return record;
    };

    // Four bridge samples wait in the bridge's batch when the serial port starts streaming; its
    // first spike has nothing of its own to fall back on, its second takes the port's last sample.
    for (int16_t sample : {1, 2, 3, 4})
        chart.OnSample(from(SampleSource::Bridge, sample));
    for (int16_t sample : {300, 10, -300, 20, 30, 40})
        chart.OnSample(from(SampleSource::SerialPort, sample));
    for (int16_t sample : {5, 6})
        chart.OnSample(from(SampleSource::Bridge, sample));

    EXPECT_EQ(batches, (std::vector<std::vector<int16_t>>{{300, 10, 10, 20, 30}, {1, 2, 3, 4, 5}}));
}

// A switch of channel hands on the old channel's samples at once and breaks the curve before the
// new channel's first; the new channel's first spike has no level of the old one to fall back on.
TEST(SampleFeed, AChangeOfChannelHandsOnTheOldChannelsSamplesAndIsTold)
{
    std::vector<std::string> log;
    ChartSampleInput chart(
        [&](const int16_t* samples, size_t count) {
            std::string batch = "batch";
            for (size_t i = 0; i < count; ++i)
                batch += " " + std::to_string(samples[i]);
            log.push_back(batch);
        },
        [&] { log.push_back("switch"); });
    const auto on = [](int channel, int16_t sample) {
        SampleRecord record = Record(0, sample);
        record.channel = channel;
        return record;
    };
    for (int16_t sample : {1, 2, 3})
        chart.OnSample(on(2, sample));
    for (int16_t sample : {300, 20, 21, 22, 23, 24})
        chart.OnSample(on(5, sample));
    chart.OnSample(on(5, 25));

    EXPECT_EQ(log, (std::vector<std::string>{"batch 1 2 3", "switch", "batch 300 20 21 22 23"}));
}

// A consumer that leaves while a reader thread publishes is never called after it has left.
class LeavingConsumer : public SampleConsumer {
public:
    void OnSample(const SampleRecord&) override
    {
        if (left)
            calledAfterLeaving = true;
        ++calls;
    }
    std::atomic<bool> left{false};
    std::atomic<bool> calledAfterLeaving{false};
    std::atomic<int> calls{0};
};

TEST(SampleFeed, AConsumerThatLeftIsNotCalledByAPublishingThread)
{
    SampleFeed feed;
    LeavingConsumer consumer;
    feed.Subscribe(consumer);
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        uint64_t time = 0;
        while (!stop)
            feed.Publish(Record(++time, 1));
    });
    while (consumer.calls < 100)
        std::this_thread::yield();
    feed.Unsubscribe(consumer);
    consumer.left = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stop = true;
    reader.join();
    EXPECT_FALSE(consumer.calledAfterLeaving);
}

} // namespace
