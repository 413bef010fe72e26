// A comparison in the window, in either language: a reference recording opened during a replay and
// during a session against the simulated board, drawn under the chart aligned at a marker, its
// figures beside the readout's; the session's history kept as the reference; the comparison ended.
#include "BoardTestSupport.h"
#include "ScratchFolder.h"

#include "InterfaceTranslations.h"

#include <wx/config.h>
#include <wx/memconf.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The window's texts that the tests read, in one language.
struct Texts {
    InterfaceLanguage language;
    const char* readout;        // the readout's format
    const char* comparing;      // the note's format
    const char* lacksMarker;    // the note's, when the view has no partner for the chosen marker
    const char* lacksChannel;   // the note's, when the reference has no sample of the charted channel
    const char* menu;
    const char* endItem;
};

const Texts kChinese{InterfaceLanguage::Chinese,
                     "基线 %s  噪声 %s  信号 %s  SNR ",
                     "对比：%s",
                     "对比：%s（当前视图还没有标记“dry”）",
                     "对比：%s（参考中没有通道 2 的样本）",
                     "文件",
                     "结束对比"};
const Texts kEnglish{InterfaceLanguage::English,
                     "Baseline %s  Noise %s  Signal %s  SNR ",
                     "Comparing with: %s",
                     "Comparing with: %s (the view has no marker “dry” yet)",
                     "Comparing with: %s (the reference has no samples of channel 2)",
                     "File",
                     "End comparison"};

// One line of a recording every 5 ms from 0 on channel 1; value and touch by sample number.
std::string Recording(uint64_t samples, const std::function<int(uint64_t)>& value,
                      const std::function<bool(uint64_t)>& touched, const std::vector<Marker>& markers)
{
    std::string text = "time_ms,channel,sample,touch_mask\n";
    for (uint64_t i = 0; i < samples; ++i)
        text += std::to_string(i * 5) + ",1," + std::to_string(value(i)) + "," + (touched(i) ? "1" : "0") + "\n";
    for (const Marker& marker : markers)
        text += std::to_string(marker.timeMs) + ",marker,\"" + marker.text + "\"\n";
    return text;
}

class CompareTest : public HidBoardTest, public ::testing::WithParamInterface<const Texts*> {
protected:
    void SetUp() override
    {
        m_saved = wxConfigBase::Set(new wxMemoryConfig);
        RememberLanguage(GetParam()->language);
        ASSERT_TRUE(InstallInterfaceLanguage(RememberedLanguage())) << "no catalog in the build tree";
        HidBoardTest::SetUp();
        SetBoardTable({{0, 50}, {1, 60}});
    }
    void TearDown() override
    {
        HidBoardTest::TearDown();
        InstallInterfaceLanguage(InterfaceLanguage::Chinese);
        delete wxConfigBase::Set(m_saved);
    }

    wxString Text(const char* text) { return wxString::FromUTF8(text); }
    const std::vector<ReferenceRun>& Runs() { return probe->referenceLayer()->Runs(); }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = m_folder.Path(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The readout shows these figures once a chart tick has measured its window as it is now.
    bool WaitForReadout(const std::function<bool(const wxString& readout)>& shown)
    {
        return WaitFor([&] {
            probe->Tick();
            return shown(probe->readout()->GetLabel());
        });
    }

    ScratchFolder m_folder;

private:
    wxConfigBase* m_saved = nullptr;
};

// The replayed recording: idle at 100, pressed at 160 for its samples 300..349, "wet" at 500 ms
// (its sample 100). The reference: idle at 150, pressed at 230 for its samples 240..279, "dry" at
// 100 ms and "wet" at 300 ms (its sample 60). Met at "wet", the view's sample i has the reference's
// sample i - 40 under it: the reference covers the view's samples 40..339.
TEST_P(CompareTest, AReferenceOpenedDuringAReplayIsDrawnUnderItAlignedAtAMarker)
{
    const std::string current =
        Write("current.csv", Recording(
                                 400, [](uint64_t i) { return i >= 300 && i < 350 ? 160 : 100; },
                                 [](uint64_t i) { return i >= 300 && i < 350; }, {{500, "wet"}}));
    const std::string reference =
        Write("reference.csv", Recording(
                                   300, [](uint64_t i) { return i >= 240 && i < 280 ? 230 : 150; },
                                   [](uint64_t i) { return i >= 240 && i < 280; }, {{100, "dry"}, {300, "wet"}}));
    ASSERT_TRUE(frame->OpenRecording(wxString::FromUTF8(current)));
    ASSERT_TRUE(frame->CompareWithRecording(wxString::FromUTF8(reference)));
    CompareControl& compare = probe->compare();
    ASSERT_TRUE(compare.AlignmentChoice()->IsShown());
    EXPECT_GE(compare.AlignmentChoice()->GetSize().y, compare.AlignmentChoice()->GetBestSize().y)
        << "the choice has its height in the readout's row";
    ASSERT_EQ(compare.AlignmentChoice()->GetCount(), 3u) << "the start and the reference's two markers";
    PickChoice(compare.AlignmentChoice(), 2);

    probe->speedChoice()->SetSelection(2);
    probe->replay().Play();
    ASSERT_TRUE(WaitFor([&] { return !probe->replay().Playing(); }));

    // The readout's window is the last 250 samples (1750..1995 ms here): the reference's over the
    // same stretch as aligned, its samples 110..299.
    const wxString figures = wxString::Format(Text(GetParam()->readout), "100 | 150", "0 | 0", "60 | 80");
    ASSERT_TRUE(WaitForReadout([&](const wxString& readout) { return readout == figures; }))
        << probe->readout()->GetLabel();
    EXPECT_EQ(probe->readoutSnr()->GetLabel(), "60.0");
    EXPECT_EQ(compare.ReferenceSnr()->GetLabel(), " | 80.0");

    // Live, the chart's window holds the last 250 samples (150..399) at x = 0, 2 .. 498: the
    // reference stands under its samples 150..339, drawn as the chart paints.
    frame->Show();
    ASSERT_TRUE(WaitFor([&] { return !Runs().empty(); }));
    ASSERT_EQ(Runs().size(), 1u);
    ASSERT_EQ(Runs().front().size(), 190u);
    EXPECT_EQ(Runs().front().front(), (ReferencePoint{0.0, 150.0}));
    EXPECT_EQ(Runs().front()[2 * 65], (ReferencePoint{260.0, 230.0})) << "view sample 280, the reference's 240";
    EXPECT_EQ(Runs().front().back(), (ReferencePoint{378.0, 150.0}));

    // Paused on the same samples, the reference stands under 150..339 at their own numbers.
    probe->Click(probe->pauseButton());
    ASSERT_EQ(Runs().size(), 1u);
    const ReferenceRun& run = Runs().front();
    ASSERT_EQ(run.size(), 190u);
    for (size_t k = 0; k < run.size(); ++k) {
        const uint64_t view = 150 + k;
        const uint64_t theirs = view - 40;
        ASSERT_EQ(run[k], (ReferencePoint{static_cast<double>(view), theirs >= 240 && theirs < 280 ? 230.0 : 150.0}))
            << "view sample " << view;
    }
    EXPECT_EQ(compare.Note()->GetLabel(), wxString::Format(Text(GetParam()->comparing), wxString::FromUTF8(reference)));

    // The view has no "dry": nothing is drawn, and the note says why.
    PickChoice(compare.AlignmentChoice(), 1);
    EXPECT_TRUE(Runs().empty());
    EXPECT_EQ(compare.Note()->GetLabel(), wxString::Format(Text(GetParam()->lacksMarker), wxString::FromUTF8(reference)));
    // Nor has the reference channel 2.
    probe->currentChannel() = 2;
    PickChoice(compare.AlignmentChoice(), 0);
    EXPECT_TRUE(Runs().empty());
    EXPECT_EQ(compare.Note()->GetLabel(), wxString::Format(Text(GetParam()->lacksChannel), wxString::FromUTF8(reference)));
    probe->currentChannel() = 1;

    // The replayed history kept as the reference, aligned at the start, lies on the view itself.
    ASSERT_TRUE(frame->CompareWithHistory());
    ASSERT_EQ(Runs().size(), 1u);
    ASSERT_EQ(Runs().front().size(), 250u);
    for (const ReferencePoint& point : Runs().front()) {
        const auto view = static_cast<uint64_t>(point.x);
        ASSERT_EQ(point.y, view >= 300 && view < 350 ? 160.0 : 100.0) << "view sample " << view;
    }

    // "结束对比" takes the reference away.
    const int end = probe->menuBar()->FindMenuItem(Text(GetParam()->menu), Text(GetParam()->endItem));
    ASSERT_NE(end, wxNOT_FOUND);
    wxCommandEvent chosen(wxEVT_MENU, end);
    frame->ProcessWindowEvent(chosen);
    EXPECT_TRUE(Runs().empty());
    EXPECT_FALSE(compare.AlignmentChoice()->IsShown());
    EXPECT_FALSE(compare.Active());
}

// The reference's "session started" marker at 1000 ms meets the session's own at its start: the
// session's sample at time t has the reference's sample at t + 1000 ms under it, whose value is
// its number, (t + 1000) / 5.
TEST_P(CompareTest, AReferenceOpenedDuringASessionIsDrawnUnderItAlignedAtAMarker)
{
    PressStart();
    ASSERT_TRUE(WaitFor([&] { return probe->chartThreadRunning(); }));
    const MarkerList& marks = probe->historyChart().SessionMarkers();
    ASSERT_FALSE(marks.Empty());
    const std::string started = marks.All().front().text;
    ASSERT_EQ(marks.All().front().timeMs, 0u);
    const std::string reference = Write(
        "reference.csv",
        Recording(
            4000, [](uint64_t i) { return static_cast<int>(i); }, [](uint64_t) { return false; }, {{1000, started}}));
    ASSERT_TRUE(frame->CompareWithRecording(wxString::FromUTF8(reference)));
    PickChoice(probe->compare().AlignmentChoice(), 1);
    const SampleHistory& session = probe->historyChart().Session();
    ASSERT_TRUE(WaitFor([&] { return session.EndIndex() >= 400; }));
    // The reference's figures stand beside the session's: its ramp has no idle level, but a signal.
    ASSERT_TRUE(WaitForReadout([](const wxString& readout) { return readout.Contains(" | "); }));

    probe->Click(probe->pauseButton());
    ASSERT_EQ(Runs().size(), 1u);
    ASSERT_EQ(Runs().front().size(), 250u) << "the reference, 20 s long, lies under the whole view";
    std::vector<SampleRecord> record;
    for (const ReferencePoint& point : Runs().front()) {
        const auto view = static_cast<uint64_t>(point.x);
        ASSERT_EQ(session.Read(view, 1, record), view);
        const double expected = static_cast<double>(record.front().timeMs + 1000) / 5.0;
        ASSERT_LE(std::abs(point.y - expected), 0.5) << "view sample " << view << " at " << record.front().timeMs << " ms";
    }
    PressStart();
}

INSTANTIATE_TEST_SUITE_P(Languages, CompareTest, ::testing::Values(&kChinese, &kEnglish),
                         [](const ::testing::TestParamInfo<const Texts*>& info) {
                             return info.param->language == InterfaceLanguage::English ? "English" : "Chinese";
                         });

} // namespace
