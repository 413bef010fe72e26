// Markers in the window: the operator's (M or the button, with a text or without) and the session's
// own on the chart and in the recording, and a replay's place moved by the position bar and by the
// jumps between a recording's markers.
#include "BoardTestSupport.h"
#include "ScratchFolder.h"

#include "record/RecordingReader.h"
#include "ui/record/ReplayPositionBar.h"

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

uint64_t LastSampleTime(MainFrameProbe& probe)
{
    std::vector<SampleRecord> last;
    probe.historyChart().Session().ReadTail(1, last);
    return last.empty() ? 0 : last.front().timeMs;
}

void Enter(wxTextCtrl* box, const wxString& text)
{
    box->ChangeValue(text);
    wxCommandEvent event(wxEVT_TEXT_ENTER, box->GetId());
    event.SetEventObject(box);
    box->ProcessWindowEvent(event);
}

void Escape(wxTextCtrl* box)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.SetEventObject(box);
    event.m_keyCode = WXK_ESCAPE;
    box->ProcessWindowEvent(event);
}

class MarkersTest : public HidBoardTest {
protected:
    void SetUp() override
    {
        HidBoardTest::SetUp();
        SetBoardTable({{0, 50}, {1, 60}});
    }

    const std::vector<Marker>& SessionMarkers() { return probe->historyChart().SessionMarkers().All(); }
    bool WaitForRows(uint64_t rows)
    {
        return WaitFor([&] { return probe->recording().Rows() >= rows; });
    }
};

TEST_F(MarkersTest, TheOperatorsAndTheSessionsMarkersGoOnTheChartAndIntoTheRecording)
{
    MarkerControl& markers = probe->markers();
    probe->PressKey('M');
    EXPECT_FALSE(markers.TextBox()->IsShown()) << "no marker outside a session";
    EXPECT_FALSE(markers.Button()->IsEnabled());

    PressStart();
    ASSERT_TRUE(WaitFor([&] { return probe->chartThreadRunning(); }));
    ASSERT_EQ(SessionMarkers(), (std::vector<Marker>{{0, U8("开始调试").utf8_string()}}));
    ScratchFolder folder;
    const std::string path = folder.Path("marked.csv");
    ASSERT_TRUE(probe->recording().Start(wxString::FromUTF8(path)));
    ASSERT_TRUE(WaitForRows(20));

    // M opens the box; the marker takes the time of the key, its text what was typed.
    const uint64_t before = LastSampleTime(*probe);
    probe->PressKey('M');
    ASSERT_TRUE(markers.TextBox()->IsShown());
    ASSERT_TRUE(WaitForRows(probe->recording().Rows() + 10)) << "the stream goes on while the text is typed";
    const wxString text = U8("水滴, \"大\"");
    Enter(markers.TextBox(), text);
    EXPECT_FALSE(markers.TextBox()->IsShown());
    ASSERT_EQ(SessionMarkers().size(), 2u);
    const Marker typed = SessionMarkers()[1];
    EXPECT_EQ(typed.text, text.utf8_string());
    EXPECT_GE(typed.timeMs, before);
    EXPECT_LT(typed.timeMs, LastSampleTime(*probe));

    // The button does the same; Esc sets the marker without a text.
    probe->Click(markers.Button());
    ASSERT_TRUE(markers.TextBox()->IsShown());
    markers.TextBox()->ChangeValue("dropped");
    Escape(markers.TextBox());
    ASSERT_EQ(SessionMarkers().size(), 3u);
    EXPECT_EQ(SessionMarkers()[2].text, "");
    ASSERT_TRUE(WaitForRows(probe->recording().Rows() + 10));

    // The paused chart's timeline has a line where each stands.
    probe->Click(probe->pauseButton());
    const SampleHistory& session = probe->historyChart().Session();
    const std::vector<uint64_t>& lines = probe->timeline()->Markers();
    EXPECT_NE(std::find(lines.begin(), lines.end(), session.IndexAtTime(typed.timeMs)), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), session.IndexAtTime(SessionMarkers()[2].timeMs)), lines.end());

    // A marker still being typed when the session ends is set as it stands and goes into the
    // recording; the end of the session is marked on the chart, and the recording's last row is it.
    probe->PressKey('M');
    ASSERT_TRUE(markers.TextBox()->IsShown());
    markers.TextBox()->ChangeValue(U8("未完"));
    PressStart();
    ASSERT_FALSE(probe->recording().Recording());
    ASSERT_EQ(SessionMarkers().size(), 5u);
    EXPECT_EQ(SessionMarkers()[3].text, U8("未完").utf8_string());
    EXPECT_EQ(SessionMarkers()[4].text, U8("结束调试").utf8_string());
    const RecordingLoad load = RecordingReader().Read(path);
    ASSERT_EQ(load.error, RecordingError::None) << "line " << load.line;
    EXPECT_EQ(load.markers.All(), (std::vector<Marker>{typed, SessionMarkers()[2], SessionMarkers()[3]}));

    // A table written after the session is marked at the end of its history.
    probe->Click(probe->applyButton());
    ASSERT_EQ(SessionMarkers().size(), 6u);
    EXPECT_EQ(SessionMarkers()[5], (Marker{LastSampleTime(*probe), U8("参数已写入").utf8_string()}));
}

// Samples every 5 ms from 0 to 1995 ms, markers at 500 and 1200 ms.
TEST_F(MarkersTest, TheReplayGoesToThePlaceChosenAndJumpsBetweenMarkers)
{
    std::string text = "time_ms,channel,sample,touch_mask\n";
    for (uint64_t i = 0; i < 400; ++i) {
        text += std::to_string(i * 5) + ",1," + std::to_string(i) + ",0\n";
        if (i * 5 == 500)
            text += "500,marker,\"wet\"\n";
    }
    text += "1200,marker,\"dry, again\"\n";
    ScratchFolder folder;
    const std::string path = folder.Path("replay.csv");
    std::ofstream(path, std::ios::binary) << text;
    ASSERT_TRUE(frame->OpenRecording(wxString::FromUTF8(path)));

    ReplayControl& replay = probe->replay();
    ReplayPositionBar* bar = replay.PositionBar();
    ASSERT_TRUE(bar->IsShown());
    EXPECT_EQ(probe->timeline()->Markers(), (std::vector<uint64_t>{100, 240}));
    EXPECT_EQ(bar->TimeField()->GetValue(), "0.0");

    struct Step {
        wxChar key;
        uint64_t placeMs;
    };
    const Step steps[] = {{']', 500}, {']', 1200}, {']', 1200}, {'[', 500}, {'[', 500}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(1, static_cast<char>(step.key)) + " to " + std::to_string(step.placeMs));
        probe->PressKey(step.key);
        EXPECT_EQ(replay.PlaceMs(), step.placeMs);
        EXPECT_EQ(bar->Slider()->GetValue(), bar->SliderAt(step.placeMs));
    }
    EXPECT_EQ(bar->TimeField()->GetValue(), "0.5");

    bar->Slider()->SetValue(ReplayPositionBar::kSteps / 2);
    wxCommandEvent slid(wxEVT_SLIDER, bar->Slider()->GetId());
    slid.SetEventObject(bar->Slider());
    bar->Slider()->ProcessWindowEvent(slid);
    EXPECT_EQ(replay.PlaceMs(), 998u);

    // Typed: the replay plays on from there, the chart starting again with it.
    Enter(bar->TimeField(), "1.5");
    EXPECT_EQ(replay.PlaceMs(), 1500u);
    std::mutex lock;
    std::vector<SampleRecord> played;
    struct Tap : SampleConsumer {
        std::function<void(const SampleRecord&)> take;
        void OnSample(const SampleRecord& record) override { take(record); }
    } tap;
    tap.take = [&](const SampleRecord& record) {
        std::lock_guard<std::mutex> hold(lock);
        played.push_back(record);
    };
    probe->sampleFeed().Subscribe(tap);
    probe->speedChoice()->SetSelection(2);
    replay.Play();
    ASSERT_TRUE(WaitFor([&] { return !replay.Playing(); }));
    probe->sampleFeed().Unsubscribe(tap);
    ASSERT_EQ(played.size(), 100u);
    EXPECT_EQ(played.front().timeMs, 1500u);
    EXPECT_EQ(played.back().timeMs, 1995u);
    EXPECT_EQ(probe->historyChart().Session().EndIndex(), 100u) << "the chart holds what was played since the seek";
}

} // namespace
