// The chart's history: pause and continue over a running session with zoom, pan and the cursor
// readout; recording a session to CSV; opening and replaying a recording; refused files.
#include "BoardTestSupport.h"
#include "ScratchFolder.h"
#include "ChartAxes.h"
#include "ui/record/ChartPicture.h"
#include "ui/record/SpikeMarksLayer.h"

#include "record/RecordingReader.h"
#include "record/SampleCsv.h"

#include <wx/image.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Every record that enters the window's sample feed, as the board's link decoded it.
class FeedTap : public SampleConsumer {
public:
    void OnSample(const SampleRecord& record) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_records.push_back(record);
    }
    std::vector<SampleRecord> Records()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_records;
    }

private:
    std::mutex m_lock;
    std::vector<SampleRecord> m_records;
};

bool SameRecord(const SampleRecord& a, const SampleRecord& b)
{
    return a.timeMs == b.timeMs && a.channel == b.channel && a.sample == b.sample && a.touchMask == b.touchMask;
}

std::string CsvOf(const std::vector<SampleRecord>& records)
{
    std::string text(kSampleCsvHeader);
    text += '\n';
    for (const SampleRecord& record : records) {
        char row[kSampleCsvRowMax];
        text.append(row, FormatSampleCsvRow(record, row));
    }
    return text;
}

class HistoryTest : public HidBoardTest {
protected:
    void TearDown() override
    {
        if (frame != nullptr)
            probe->sampleFeed().Unsubscribe(tap);
        HidBoardTest::TearDown();
    }

    bool WaitForSamples(uint64_t count)
    {
        return WaitFor([&] { return probe->historyChart().Session().EndIndex() >= count; });
    }

    void Mouse(wxEventType type, int x, bool leftDown = false, int wheel = 0)
    {
        MouseAt(type, {x, probe->plot()->GetClientSize().y / 2}, leftDown, wheel);
    }
    void MouseAt(wxEventType type, wxPoint at, bool leftDown = false, int wheel = 0, bool control = false)
    {
        wxMouseEvent event(type);
        event.SetEventObject(probe->plot());
        event.m_x = at.x;
        event.m_y = at.y;
        event.m_leftDown = leftDown;
        event.m_controlDown = control;
        event.m_wheelRotation = wheel;
        event.m_wheelDelta = 120;
        probe->plot()->ProcessWindowEvent(event);
    }

    // A recording of channel 1 opened as a paused history: a signal between 30 and 170 (touched
    // from sample 150 to 249) with spikes of the given values at the given samples.
    void OpenSpikyRecording(const std::vector<std::pair<uint64_t, int16_t>>& spikes)
    {
        std::vector<SampleRecord> records;
        for (uint64_t i = 0; i < 400; ++i) {
            const bool touched = i >= 150 && i < 250;
            records.push_back(SampleRecord{i * 5, 1, static_cast<int16_t>(touched ? 170 : 30 + i % 5),
                                           static_cast<uint16_t>(touched ? 0x1 : 0x0)});
        }
        for (const auto& [at, value] : spikes)
            records[at].sample = value;
        const std::string path = scratch.Path("spiky.csv");
        WriteText(path, CsvOf(records));
        ASSERT_TRUE(frame->OpenRecording(wxString::FromUTF8(path)));
    }

    // The plot's pixel for a sample number of the paused view.
    int PixelOf(double sample) { return probe->plot()->x2p(sample); }

    FeedTap tap;
    ScratchFolder scratch;
};

TEST_F(HistoryTest, PauseHoldsTheViewWhileTheHistoryFillsAndContinueReturnsToTheLiveChart)
{
    PressStart();
    ASSERT_TRUE(probe->hidSessionActive());
    ASSERT_TRUE(WaitForSamples(300));
    EXPECT_EQ(probe->pauseButton()->GetLabel(), U8("暂停"));

    // The board goes on sending while the button is clicked: the pause shows the newest samples of
    // the moment it was clicked, somewhere between these two.
    HistoryChart& chart = probe->historyChart();
    const uint64_t endBeforePause = chart.Session().EndIndex();
    probe->Click(probe->pauseButton());
    const uint64_t endAfterPause = chart.Session().EndIndex();
    ASSERT_TRUE(chart.Paused());
    EXPECT_EQ(probe->pauseButton()->GetLabel(), U8("继续"));
    EXPECT_FALSE(probe->sampleLayer()->IsVisible()) << "the live curve is hidden, not changed";
    const double left = chart.View().Left();
    EXPECT_DOUBLE_EQ(chart.View().Span(), 250);
    EXPECT_GE(left + 250, static_cast<double>(endBeforePause)) << "the pause shows the newest samples";
    EXPECT_LE(left + 250, static_cast<double>(endAfterPause)) << "the pause shows no sample still to come";

    // Acquisition goes on into the history; the chart's ticks leave the paused view alone.
    ASSERT_TRUE(WaitForSamples(endAfterPause + 40));
    const double posX = probe->plot()->GetPosX();
    const double scaleX = probe->plot()->GetScaleX();
    for (int tick = 0; tick < 20; ++tick)
        probe->Tick();
    EXPECT_DOUBLE_EQ(chart.View().Left(), left);
    EXPECT_DOUBLE_EQ(probe->plot()->GetPosX(), posX);
    EXPECT_DOUBLE_EQ(probe->plot()->GetScaleX(), scaleX);

    // The readout names the sample under the mouse, its time and its value.
    const uint64_t pointed = static_cast<uint64_t>(left) + 100;
    Mouse(wxEVT_MOTION, PixelOf(static_cast<double>(pointed) + 0.5));
    std::vector<SampleRecord> held;
    ASSERT_EQ(chart.Session().Read(pointed, 1, held), pointed);
    ASSERT_EQ(held.size(), 1u);
    const bool touched = (held[0].touchMask >> (held[0].channel - 1)) & 1;
    EXPECT_EQ(probe->cursorReadout()->GetLabel(),
              wxString::Format(U8("样本 %llu    时间 %.3f 秒    数值 %d    通道 %d    %s"),
                               static_cast<unsigned long long>(pointed), held[0].timeMs / 1000.0, held[0].sample,
                               held[0].channel, touched ? U8("触摸") : U8("未触摸")));

    // The wheel zooms around that sample; a drag to the left shows later samples.
    Mouse(wxEVT_MOUSEWHEEL, PixelOf(static_cast<double>(pointed) + 0.5), false, 120);
    EXPECT_LT(chart.View().Span(), 250);
    uint64_t index = 0;
    SampleRecord record;
    ASSERT_TRUE(chart.SampleAtPixel(PixelOf(static_cast<double>(pointed) + 0.5), index, record));
    EXPECT_EQ(index, pointed);
    const double zoomedLeft = chart.View().Left();
    const int from = PixelOf(chart.View().Left() + chart.View().Span() / 2);
    Mouse(wxEVT_LEFT_DOWN, from, true);
    Mouse(wxEVT_MOTION, from - 100, true);
    Mouse(wxEVT_LEFT_UP, from - 100);
    EXPECT_GT(chart.View().Left(), zoomedLeft);

    // Continue: the live chart again, fitted by the next tick.
    probe->Click(probe->pauseButton());
    EXPECT_FALSE(chart.Paused());
    EXPECT_EQ(probe->pauseButton()->GetLabel(), U8("暂停"));
    EXPECT_TRUE(probe->sampleLayer()->IsVisible());
    EXPECT_EQ(probe->cursorReadout()->GetLabel(), wxString());
    probe->Tick();
    EXPECT_EQ(probe->sampleLayer()->GetMaxX(), 498) << "the 250-point window at x = 0 .. 498";

    // Stopping the session ends a pause.
    probe->Click(probe->pauseButton());
    ASSERT_TRUE(chart.Paused());
    PressStart();
    EXPECT_FALSE(probe->hidSessionActive());
    EXPECT_FALSE(chart.Paused());
}

// Spikes of +-600 do not flatten a paused view: its values are the signal's, the spikes stand on
// the plot's top or bottom edge with a mark each.
TEST_F(HistoryTest, PausedViewKeepsTheSignalsRangeAndMarksTheSpikesOnItsEdges)
{
    OpenSpikyRecording({{60, 600}, {200, -650}, {330, 700}});
    HistoryChart& chart = probe->historyChart();
    ASSERT_TRUE(chart.Paused());
    const ValueSpan shown = chart.ShownValues();
    EXPECT_LT(shown.low, 30);
    EXPECT_GT(shown.high, 170);
    EXPECT_LT(shown.Height(), 250) << "flattened by the spikes";
    // The plot draws that range from the bottom to the top of its area.
    const wxRect area = PlotArea(*probe->plot());
    const double valuePerPixel = shown.Height() / area.height;
    EXPECT_NEAR(probe->plot()->p2y(area.GetTop()), shown.high, valuePerPixel);
    EXPECT_NEAR(probe->plot()->p2y(area.GetBottom() + 1), shown.low, valuePerPixel);

    const std::vector<SpikeMarksLayer::Mark>& marks = chart.SpikeMarks().Marks();
    ASSERT_EQ(marks.size(), 3u);
    const double edges[] = {shown.high, shown.low, shown.high};
    const double samples[] = {60, 200, 330};
    for (size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(marks[i].x, samples[i]);
        EXPECT_EQ(marks[i].y, edges[i]) << "drawn on the plot's edge";
        EXPECT_EQ(marks[i].high, edges[i] == shown.high);
    }

    // The readout gives a spike's own value and says it is out of range.
    MouseAt(wxEVT_MOTION, {PixelOf(200.5), area.GetTop() + area.height / 2});
    EXPECT_EQ(probe->cursorReadout()->GetLabel(),
              wxString::Format(U8("样本 200    时间 %.3f 秒    数值 -650    通道 1    触摸    超出有效范围"), 1.0));

    // Continuing leaves no mark behind on the live chart.
    probe->Click(probe->pauseButton());
    EXPECT_TRUE(chart.SpikeMarks().Marks().empty());
}

// Ctrl+wheel and a drag on the value axis zoom the values about the mouse; the view keeps them
// while it is panned, and "适合全部" shows the whole history fitted again.
TEST_F(HistoryTest, ValuesZoomWithCtrlWheelAndTheAxisUntilFitAll)
{
    EXPECT_FALSE(probe->fitAllButton()->IsEnabled()) << "the live chart has nothing to fit";
    EXPECT_EQ(probe->fitAllButton()->GetLabel(), U8("适合全部"));
    OpenSpikyRecording({{60, 600}});
    HistoryChart& chart = probe->historyChart();
    ASSERT_TRUE(probe->fitAllButton()->IsEnabled());
    const ValueSpan fitted = chart.ShownValues();
    mpWindow& plot = *probe->plot();
    const wxRect area = PlotArea(plot);

    // Ctrl+wheel: the value under the mouse stays under it.
    const wxPoint at(area.GetLeft() + area.width / 2, area.GetTop() + area.height / 4);
    const double pointed = plot.p2y(at.y);
    MouseAt(wxEVT_MOUSEWHEEL, at, false, 120, true);
    EXPECT_NEAR(chart.ShownValues().Height(), fitted.Height() * 0.8, 1e-9);
    EXPECT_NEAR(plot.p2y(at.y), pointed, chart.ShownValues().Height() / area.height);
    EXPECT_DOUBLE_EQ(chart.View().Span(), 400) << "Ctrl+wheel leaves the samples across alone";

    // A drag down the value axis zooms out, a drag up zooms in: 100 pixels double or halve.
    const ValueSpan before = chart.ShownValues();
    const wxPoint axis(area.GetLeft() - 10, area.GetTop() + area.height / 2);
    MouseAt(wxEVT_LEFT_DOWN, axis, true);
    MouseAt(wxEVT_MOTION, axis + wxPoint(0, 100), true);
    MouseAt(wxEVT_LEFT_UP, axis + wxPoint(0, 100));
    EXPECT_NEAR(chart.ShownValues().Height(), 2 * before.Height(), 1e-9);
    MouseAt(wxEVT_LEFT_DOWN, axis, true);
    MouseAt(wxEVT_MOTION, axis + wxPoint(0, -200), true);
    MouseAt(wxEVT_LEFT_UP, axis + wxPoint(0, -200));
    EXPECT_NEAR(chart.ShownValues().Height(), before.Height() / 2, 1e-9);
    EXPECT_DOUBLE_EQ(chart.View().Span(), 400) << "the axis drag does not pan";

    // The wheel zooms the samples across and the zoomed values stay.
    const ValueSpan zoomed = chart.ShownValues();
    Mouse(wxEVT_MOUSEWHEEL, PixelOf(100.5), false, 120);
    ASSERT_LT(chart.View().Span(), 400);
    EXPECT_DOUBLE_EQ(chart.ShownValues().low, zoomed.low);
    EXPECT_DOUBLE_EQ(chart.ShownValues().high, zoomed.high);

    probe->Click(probe->fitAllButton());
    EXPECT_DOUBLE_EQ(chart.View().Left(), 0);
    EXPECT_DOUBLE_EQ(chart.View().Right(), 400);
    EXPECT_DOUBLE_EQ(chart.ShownValues().low, fitted.low);
    EXPECT_DOUBLE_EQ(chart.ShownValues().high, fitted.high);

    probe->Click(probe->pauseButton());
    EXPECT_FALSE(probe->fitAllButton()->IsEnabled());
}

// The cursor line follows the mouse over the plot and leaves with it; the readout says whether
// the sample under it was touched.
TEST_F(HistoryTest, CursorLineFollowsTheMouseWithTheSamplesTouchState)
{
    OpenSpikyRecording({});
    HistoryChart& chart = probe->historyChart();
    const wxRect area = PlotArea(*probe->plot());
    const int y = area.GetTop() + area.height / 2;
    EXPECT_EQ(chart.CursorPixel(), std::nullopt);

    struct Case {
        double sample;
        const char* readout;
    };
    const Case cases[] = {
        {20.5, "样本 20    时间 0.100 秒    数值 30    通道 1    未触摸"},
        {180.5, "样本 180    时间 0.900 秒    数值 170    通道 1    触摸"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        const int x = PixelOf(c.sample);
        MouseAt(wxEVT_MOTION, {x, y});
        EXPECT_EQ(chart.CursorPixel(), x);
        EXPECT_EQ(probe->cursorReadout()->GetLabel(), U8(c.readout));
    }

    MouseAt(wxEVT_MOTION, {area.GetLeft() - 5, y});  // over the value axis
    EXPECT_EQ(chart.CursorPixel(), std::nullopt);
    MouseAt(wxEVT_MOTION, {PixelOf(20.5), y});
    MouseAt(wxEVT_LEAVE_WINDOW, {-1, y});
    EXPECT_EQ(chart.CursorPixel(), std::nullopt);
    EXPECT_EQ(probe->cursorReadout()->GetLabel(), wxString());
}

// A recording over either link, held against the samples the board itself put on its wire, so a
// sample lost, repeated, reordered or altered anywhere between the wire and the file shows.
struct RecordingCase {
    const char* name;
    BoardLink link;
    // Samples the board may still send after the last one the window took: the serial reader stops
    // listening as the stop frame leaves, while the board streams until it reads that frame. The HID
    // poll publishes every reply it reads before it stops, so nothing may follow there.
    size_t unheardTail;
};

class RecordingTest : public LinkedBoardTest, public ::testing::WithParamInterface<RecordingCase> {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        Attach(GetParam().link);
    }
};

TEST_P(RecordingTest, RecordingHoldsEverySampleOfTheSessionFromItsStartInOrder)
{
    ScratchFolder folder;
    const std::string path = folder.Path("session.csv");
    EXPECT_FALSE(probe->recordButton()->IsEnabled()) << "no session, nothing to record";
    SimSentLog& log = board->SentLog();
    log.Begin();
    PressStart();
    ASSERT_TRUE(probe->recordButton()->IsEnabled());
    ASSERT_TRUE(WaitFor([&] { return probe->historyChart().Session().EndIndex() >= 20; }));
    ASSERT_TRUE(probe->recording().Start(wxString::FromUTF8(path)));
    // Every sample sent from here on reaches the feed after the recorder joined it.
    const size_t sentOnceRecording = log.Samples().size();
    EXPECT_EQ(probe->recordButton()->GetLabel(), U8("停止录制"));
    ASSERT_TRUE(WaitFor([&] { return probe->recording().Rows() >= 200; }));
    EXPECT_FALSE(std::filesystem::exists(path)) << "the file appears when the recording ends";

    PressStart();  // the end of the session ends the recording
    EXPECT_FALSE(probe->recording().Recording());
    EXPECT_EQ(probe->recordButton()->GetLabel(), U8("录制"));
    EXPECT_FALSE(probe->recordButton()->IsEnabled());
    const uint64_t rows = probe->recording().Rows();
    EXPECT_EQ(StatusText(),
              wxString::Format(U8("录制已保存：%s，%llu 个样本"), wxString::FromUTF8(path),
                               static_cast<unsigned long long>(rows)));

    const RecordingLoad load = RecordingReader().Read(path);
    ASSERT_EQ(load.error, RecordingError::None);
    std::vector<SampleRecord> recorded;
    load.records->Read(0, static_cast<size_t>(rows) + 1, recorded);
    ASSERT_EQ(recorded.size(), rows);

    // The session is over and the board silent: the log is complete.
    log.End();
    ASSERT_FALSE(log.Overflowed());
    const std::vector<SimSentSample> sent = log.Samples();
    ASSERT_GE(sent.size(), recorded.size() + 20) << "the session ran before the recording began";
    // The rows must be one unbroken run of the log that ends at its last sample, or within the
    // samples the link may leave unheard. The run's end is fixed by the log's end, not searched
    // for, so a lost or added row shifts every earlier row off the board's samples.
    const auto runEndingAt = [&](size_t end) {
        const size_t first = end - recorded.size();
        for (size_t i = 0; i < recorded.size(); ++i) {
            const SimSentSample& wire = sent[first + i];
            if (recorded[i].sample != wire.sample || recorded[i].touchMask != wire.touchMask ||
                recorded[i].channel != wire.channel + 1)
                return false;
        }
        return true;
    };
    std::optional<size_t> first;
    for (size_t unheard = 0; unheard <= GetParam().unheardTail && !first; ++unheard) {
        const size_t end = sent.size() - unheard;
        if (end >= recorded.size() && runEndingAt(end))
            first = end - recorded.size();
    }
    ASSERT_TRUE(first.has_value()) << "the rows are not the board's samples in the order it sent them";
    EXPECT_GE(*first, 20u) << "samples from before the recording began";
    EXPECT_LE(*first, sentOnceRecording) << "samples sent after the recording began are missing";
    // A signal that stood still could hide a shifted run; the board's noise must move it.
    std::set<int16_t> values;
    for (const SampleRecord& row : recorded)
        values.insert(row.sample);
    EXPECT_GE(values.size(), 10u);
}

// A link lost while recording, with nothing waiting for it: the loss is what the bar keeps, on the
// error colour, and the saved recording is said after it.
TEST_P(RecordingTest, ALostLinkStaysOnTheBarAndTheSavedRecordingIsSaidAfterIt)
{
    probe->SetAutoReconnect(false);
    ScratchFolder folder;
    const std::string path = folder.Path("lost.csv");
    PressStart();
    ASSERT_TRUE(probe->recording().Start(wxString::FromUTF8(path)));
    ASSERT_TRUE(WaitFor([&] { return probe->recording().Rows() >= 50; }));

    board->Faults().Set(SimFault::Unplugged, true);

    ASSERT_TRUE(WaitFor([&] { return !probe->recording().Recording(); }));
    const char* loss = GetParam().link == BoardLink::Hid ? ">> USB 连接已断开，调试已结束！" : ">> 串口连接已断开，调试已结束！";
    const uint64_t rows = probe->recording().Rows();
    EXPECT_EQ(StatusText(), U8(loss) + wxS(" ") +
                                wxString::Format(U8("录制已保存：%s，%llu 个样本"), wxString::FromUTF8(path),
                                                 static_cast<unsigned long long>(rows)));
    EXPECT_EQ(StatusColour(), kTestErrorBar);
    const RecordingLoad load = RecordingReader().Read(path);
    ASSERT_EQ(load.error, RecordingError::None);
    EXPECT_EQ(load.records->EndIndex(), rows);
}

INSTANTIATE_TEST_SUITE_P(Links, RecordingTest,
                         ::testing::Values(RecordingCase{"Hid", BoardLink::Hid, 0},
                                           RecordingCase{"Serial", BoardLink::Serial, 40}),
                         [](const ::testing::TestParamInfo<RecordingCase>& info) { return info.param.name; });

// The live touch strip follows the chart's repaint requests, not its paints, so that both reach the
// screen in one update.
TEST_F(HistoryTest, LiveStripTakesTheSessionsEndWhenTheChartIsAskedToRepaint)
{
    board->SetOwnTouches(false);
    PressStart();
    ASSERT_TRUE(board->PressKey(0));
    const SampleHistory& session = probe->historyChart().Session();
    const auto heldTouch = [&] {
        const std::vector<std::vector<TouchSpan>>& spans = probe->timeline()->Spans();
        return spans.empty() || spans[0].empty() ? std::optional<TouchSpan>() : spans[0].back();
    };
    // Channel 1's touch, past its press's ramp, runs to the end of the live window the strip shows.
    ASSERT_TRUE(WaitFor([&] { return heldTouch() && heldTouch()->end - heldTouch()->first >= 20; }));
    // No events are handled here: the strip stays behind the board, which goes on sending.
    const uint64_t shown = heldTouch()->end;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (session.EndIndex() <= shown && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(session.EndIndex(), shown);

    // The strip is brought up to date with the request, before the paint, so that the toolkit puts
    // both on the screen in the same update.
    const uint64_t before = session.EndIndex();
    probe->plot()->Refresh(false);
    const uint64_t after = session.EndIndex();
    ASSERT_TRUE(heldTouch());
    EXPECT_GE(heldTouch()->end, before);
    EXPECT_LE(heldTouch()->end, after);
}

// The disk fills up while recording (a file size limit stands in for it): the recording stops at
// once, says so on the error colour, and its file keeps every row up to the last whole one.
TEST_F(HistoryTest, AFullDiskStopsTheRecordingAtOnceAndKeepsItsWholeRows)
{
    ScratchFolder folder;
    const std::string path = folder.Path("full.csv");
    ASSERT_TRUE(probe->recording().Start(wxString::FromUTF8(path)));
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Inside the second of the recorder's pieces of text, which goes to disk without a stop.
    const struct rlimit small {100001, before.rlim_max};
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    for (uint64_t n = 0; n < 10000; ++n)
        probe->sampleFeed().Publish(SampleRecord{n * 5, 1, static_cast<int16_t>(n % 300), 0});
    const bool stopped = WaitFor([&] { return !probe->recording().Recording(); });
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(stopped) << "the recording ends without waiting for the stop button";
    EXPECT_EQ(probe->recordButton()->GetLabel(), U8("录制"));
    const uint64_t rows = probe->recording().Rows();
    EXPECT_GT(rows, 1000u);
    EXPECT_LT(rows, 10000u);
    EXPECT_EQ(StatusText(), wxString::Format(U8("录制文件写入失败，录制已停止：%s，已保存 %llu 个样本"),
                                             wxString::FromUTF8(path), static_cast<unsigned long long>(rows)));
    EXPECT_EQ(StatusColour(), kTestErrorBar);
    const RecordingLoad load = RecordingReader().Read(path);
    ASSERT_EQ(load.error, RecordingError::None);
    EXPECT_EQ(load.records->EndIndex(), rows);
}

// A file as touchtuner-cli stream writes it, opened as a paused history and replayed through the
// chart's path: the feed gets every record in order, the indicators follow the recorded mask.
TEST_F(HistoryTest, StreamFileOpensPausedAndReplaysThroughTheChart)
{
    std::vector<SampleRecord> records;
    for (uint64_t i = 0; i < 400; ++i) {
        const bool pressed = i >= 100 && i < 300;
        records.push_back(SampleRecord{i * 5, 2, static_cast<int16_t>(pressed ? 180 : 40 + i % 7),
                                       static_cast<uint16_t>(pressed ? 0x2 : 0x0)});
    }
    records.back().touchMask = 0x5;  // channels 1 and 3 at the end
    ScratchFolder folder;
    const std::string path = folder.Path("stream.csv");
    WriteText(path, CsvOf(records));

    ASSERT_TRUE(frame->OpenRecording(wxString::FromUTF8(path)));
    HistoryChart& chart = probe->historyChart();
    EXPECT_TRUE(chart.Paused());
    EXPECT_DOUBLE_EQ(chart.View().Left(), 0);
    EXPECT_DOUBLE_EQ(chart.View().Right(), 400);
    EXPECT_EQ(StatusText(), wxString::Format(U8("已打开录制：%s，400 个样本"), wxString::FromUTF8(path)));
    EXPECT_TRUE(probe->playButton()->IsEnabled());
    EXPECT_EQ(probe->channelCount(), 0) << "the table's count, which the export writes, stays the board's";
    // The timeline has a row per recorded channel; channel 2 was touched from sample 100 to 299.
    ASSERT_EQ(probe->timeline()->Spans().size(), 3u);
    EXPECT_EQ(probe->timeline()->Spans()[1], (std::vector<TouchSpan>{{100, 300}}));

    probe->sampleFeed().Subscribe(tap);
    probe->speedChoice()->SetSelection(2);  // 16x: two seconds of recording in an eighth
    probe->replay().Play();
    EXPECT_FALSE(chart.Paused());
    EXPECT_EQ(probe->playButton()->GetLabel(), U8("停止播放"));
    ASSERT_TRUE(WaitFor([&] { return !probe->replay().Playing(); }));
    EXPECT_EQ(probe->playButton()->GetLabel(), U8("播放"));

    const std::vector<SampleRecord> replayed = tap.Records();
    ASSERT_EQ(replayed.size(), records.size());
    for (size_t i = 0; i < records.size(); ++i)
        ASSERT_TRUE(SameRecord(replayed[i], records[i])) << "record " << i;
    EXPECT_EQ(probe->currentChannel(), 2);
    EXPECT_EQ(probe->touchMask(), 0x5);
    // The chart's window holds the replayed samples, the newest at its right end.
    ASSERT_TRUE(WaitFor([&] { return probe->chartThreadRunning(); }));
    for (int tick = 0; tick < 60; ++tick)
        probe->Tick();
    EXPECT_EQ(probe->sampleLayer()->GetMaxX(), 498);
    EXPECT_EQ(probe->rowButton(0)->GetBackgroundColour(), kTestTouched);
    EXPECT_EQ(probe->rowButton(1)->GetBackgroundColour(), kTestUntouched);
    EXPECT_EQ(probe->rowButton(2)->GetBackgroundColour(), kTestTouched);
}

TEST_F(HistoryTest, MalformedRecordingIsRefusedWithItsLineNumber)
{
    struct Case {
        const char* name;
        std::string text;
        const char* message;  // with the line number; the path follows in brackets
    };
    const Case cases[] = {
        {"empty file", "", "录制文件第 1 行：文件中没有样本"},
        {"bad header", "time,channel,sample\n0,1,5,0\n", "录制文件第 1 行：表头应为 time_ms,channel,sample,touch_mask"},
        {"short line", "time_ms,channel,sample,touch_mask\n0,1,5,0\n5,1,6\n", "录制文件第 3 行：应有四列"},
        {"not a number", "time_ms,channel,sample,touch_mask\n0,1,five,0\n", "录制文件第 2 行：不是数字"},
        {"header only", "time_ms,channel,sample,touch_mask\n", "录制文件第 2 行：文件中没有样本"},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = wxString::FromUTF8(folder.Path(std::string(c.name) + ".csv"));
        WriteText(path.utf8_string(), c.text);
        EXPECT_FALSE(frame->OpenRecording(path));
        EXPECT_EQ(StatusText(), U8(c.message) + U8("（") + path + U8("）"));
        EXPECT_EQ(StatusColour(), kTestErrorBar);
        EXPECT_EQ(probe->replay().Recording(), nullptr);
        EXPECT_FALSE(probe->historyChart().Paused());
    }

    // A FIFO would hold the reader until someone writes into it: refused before it is opened.
    const std::string fifo = folder.Path("fifo.csv");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(frame->OpenRecording(wxString::FromUTF8(fifo)));
    EXPECT_EQ(StatusText(), U8("不是普通文件，无法作为录制打开：") + wxString::FromUTF8(fifo));
    EXPECT_EQ(StatusColour(), kTestErrorBar);

    // Nothing is opened beside a running session.
    const std::string good = folder.Path("good.csv");
    WriteText(good, CsvOf({{0, 1, 5, 0}, {5, 1, 6, 0}}));
    PressStart();
    ASSERT_TRUE(probe->hidSessionActive());
    EXPECT_FALSE(frame->OpenRecording(wxString::FromUTF8(good)));
    EXPECT_EQ(StatusText(), U8("调试进行中，结束调试后才能打开录制"));
    EXPECT_EQ(probe->replay().Recording(), nullptr);
}

TEST_F(HistoryTest, SavedChartIsAPictureOfThePlotUnderATitleLine)
{
    ScratchFolder folder;
    const wxString path = wxString::FromUTF8(folder.Path("chart.png"));
    ASSERT_TRUE(frame->SaveChartPicture(path));
    EXPECT_NE(StatusColour(), kTestErrorBar);
    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(path, wxBITMAP_TYPE_PNG));
    const wxSize plotSize = probe->plot()->GetClientSize();
    ASSERT_EQ(picture.GetWidth(), plotSize.x);
    const int titleHeight = picture.GetHeight() - plotSize.y;
    ASSERT_GT(titleHeight, probe->plot()->GetCharHeight()) << "no room for a title line";
    // Below the title, the same drawing as the chart library's own picture of the plot.
    const wxString library = wxString::FromUTF8(folder.Path("library.png"));
    ASSERT_TRUE(probe->plot()->SaveScreenshot(library, wxBITMAP_TYPE_PNG, wxDefaultSize, false));
    wxImage expected;
    ASSERT_TRUE(expected.LoadFile(library, wxBITMAP_TYPE_PNG));
    ASSERT_EQ(expected.GetSize(), plotSize);
    const wxImage plotPart = picture.GetSubImage(wxRect(wxPoint(0, titleHeight), plotSize));
    EXPECT_TRUE(std::equal(plotPart.GetData(), plotPart.GetData() + plotSize.x * plotSize.y * 3, expected.GetData()));
    // The title is drawn: dark text on the white band.
    bool inked = false;
    for (int y = 0; y < titleHeight && !inked; ++y)
        for (int x = 0; x < picture.GetWidth() && !inked; ++x)
            inked = picture.GetRed(x, y) < 128;
    EXPECT_TRUE(inked) << "an empty title band";

    const wxString nowhere = wxString::FromUTF8(folder.Path("missing/chart.png"));
    EXPECT_FALSE(frame->SaveChartPicture(nowhere));
    EXPECT_EQ(StatusColour(), kTestErrorBar);
}

TEST(ChartTitleTest, SaysChannelKeyThresholdSpanLinkAndDate)
{
    ChartTitleFacts facts;
    facts.channel = 3;
    facts.mapping = 2;
    facts.threshold = -7;
    facts.firstSeconds = 1.3;
    facts.lastSeconds = 6.5;
    facts.link = wxS("UART /dev/ttyUSB0 115200");
    facts.when = wxDateTime(16, wxDateTime::Dec, 2026, 19, 5);
    EXPECT_EQ(ChartTitle(facts).utf8_string(),
              "通道3 (TK2)    触发阈值 -7    1.3–6.5 秒    UART /dev/ttyUSB0 115200    2026-12-16 19:05");
}

// A disk that fills up during the save: the earlier picture stays whole and the failure is said.
// A file size limit stands for the full disk of an existing file's folder; /dev/full is one itself.
TEST_F(HistoryTest, ChartSavedOnAFullDiskKeepsTheOldPictureAndSaysSo)
{
    ScratchFolder folder;
    const std::string old = folder.Path("chart.png");
    const std::string oldPicture = "the earlier picture";
    WriteText(old, oldPicture);
    struct rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const struct rlimit small {1024, limit.rlim_max};
    // Past the limit a write fails with EFBIG instead of stopping the process.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = frame->SaveChartPicture(wxString::FromUTF8(old));
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(StatusText(), wxString::Format(U8("图表无法保存：%s"), wxString::FromUTF8(old)));
    EXPECT_EQ(StatusColour(), kTestErrorBar);
    std::ifstream kept(old, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), oldPicture);

    EXPECT_FALSE(frame->SaveChartPicture(wxS("/dev/full")));
    EXPECT_EQ(StatusColour(), kTestErrorBar);
}

} // namespace
