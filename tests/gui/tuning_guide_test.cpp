// The guided tuning run from the window's menu against the simulated board on either link, with
// the board's keys pressed on cue as an operator would; the readout under the chart.
#include "BoardTestSupport.h"
#include "ScratchFolder.h"

#include "sim/SimSignal.h"
#include "ui/tuning/TuningGuideDialog.h"
#include "ui/tuning/TuningResultPanel.h"

#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

struct TuningGuideDialogProbe {
    explicit TuningGuideDialogProbe(TuningGuideDialog& dialog) : d(dialog) {}
    TuningGuideDialog& d;

    wxButton* skip() { return d.m_skipButton; }
    wxStaticText* touchNote() { return d.m_touchText; }
    wxButton* remeasure() { return d.m_resultPanel->m_remeasureButton; }
    bool showsResults() { return d.m_resultPanel->IsShown(); }
    wxButton* cancel() { return d.m_cancelButton; }
    wxStaticText* prompt() { return d.m_promptText; }
    wxButton* adopt() { return d.m_resultPanel->m_adoptButton; }
    wxButton* close() { return d.m_resultPanel->m_closeButton; }
    wxListCtrl* table() { return d.m_resultPanel->m_table; }
    TuningResultPanel& results() { return *d.m_resultPanel; }
};

namespace {

using namespace std::chrono_literals;

// Columns of the result table.
constexpr int kChannelColumn = 0;
constexpr int kBaselineColumn = 2;
constexpr int kResultColumn = 6;
constexpr int kCrosstalkColumn = 9;

template <typename Link>
class TuningGuideTest : public Link {
protected:
    // Three channels at threshold 50; the third is the board's noisy one. Only the operator touches.
    void StartSession()
    {
        this->SetBoardTable({{0, 50}, {1, 50}, {2, 50}});
        this->board->SetOwnTouches(false);
        this->PressStart();
        ASSERT_TRUE(WaitFor([&] { return this->probe->channelCount() == 3 && GuideItem()->IsEnabled(); }));
    }

    wxMenuItem* GuideItem()
    {
        // Menu items are brought up to date when a menu opens; do what opening it would.
        this->frame->UpdateWindowUI();
        const int id = this->probe->menuBar()->FindMenuItem(U8("工具"), U8("调参向导…"));
        return id == wxNOT_FOUND ? nullptr : this->probe->menuBar()->FindItem(id);
    }

    TuningGuideDialog* OpenGuide()
    {
        wxCommandEvent chosen(wxEVT_MENU, GuideItem()->GetId());
        this->frame->ProcessWindowEvent(chosen);
        const std::vector<TuningGuideDialog*> open = OpenGuides();
        return open.empty() ? nullptr : open.back();
    }

    // The guide windows of the main window that are not on their way out, oldest first.
    std::vector<TuningGuideDialog*> OpenGuides()
    {
        std::vector<TuningGuideDialog*> open;
        for (wxWindow* child : this->frame->GetChildren()) {
            if (auto* guide = dynamic_cast<TuningGuideDialog*>(child); guide != nullptr && !guide->IsBeingDeleted())
                open.push_back(guide);
        }
        return open;
    }

    // The report's lines as the result table saves it; none when it was not saved.
    static std::vector<std::string> SavedReport(TuningGuideDialogProbe& guide)
    {
        const ScratchFolder folder;
        std::vector<std::string> lines;
        if (!guide.results().SaveReport(wxString::FromUTF8(folder.Path("report"))))
            return lines;
        std::ifstream file(folder.Path("report.csv"));
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    // Holds each channel's key while the guide asks for it and lets go when asked to release.
    bool AnswerPrompts(TuningGuideDialog& dialog)
    {
        return WaitFor(
            [&] {
                const TuningGuide& guide = dialog.Guide();
                const int key = guide.Channel() - 1;
                if (guide.Step() == GuideStep::WaitPress)
                    this->board->PressKey(key);
                if (guide.Step() == GuideStep::Release || guide.Step() == GuideStep::Idle)
                    this->board->ReleaseKey(key);
                return guide.Step() == GuideStep::Finished;
            },
            60s);
    }
};

using Links = ::testing::Types<HidBoardTest, SerialBoardTest>;
TYPED_TEST_SUITE(TuningGuideTest, Links);

TYPED_TEST(TuningGuideTest, MeasuresEveryKeyAndTheAdoptedSuggestionsAreApplied)
{
    wxMenuItem* item = this->GuideItem();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->IsEnabled()) << "no session yet";
    // The tools come before the help menu.
    wxMenuBar* bar = this->probe->menuBar();
    EXPECT_LT(bar->FindMenu(U8("工具")), bar->FindMenu(U8("帮助")));

    this->StartSession();
    // A press on key 2 sets channel 1's bit as well.
    this->board->SetCrosstalk(1, 0, true);
    TuningGuideDialog* dialog = this->OpenGuide();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(this->frame->IsEnabled()) << "the window waits while the guide runs";
    EXPECT_EQ(TuningGuideDialogProbe(*dialog).prompt()->GetLabel(), U8("请松开所有按键"));
    ASSERT_TRUE(this->AnswerPrompts(*dialog));

    // Each step of the guide is marked on the session's chart, once, by its prompt.
    std::vector<std::string> steps;
    for (const Marker& marker : this->probe->historyChart().SessionMarkers().All()) {
        if (marker.text.rfind(U8("向导：").utf8_string(), 0) == 0)
            steps.push_back(marker.text);
    }
    std::vector<std::string> expected;
    for (int channel = 1; channel <= 3; ++channel) {
        expected.push_back(U8("向导：请松开所有按键").utf8_string());
        expected.push_back(wxString::Format(U8("向导：请按住 通道%d 对应的按键"), channel).utf8_string());
        expected.push_back(wxString::Format(U8("向导：请松开 通道%d 对应的按键"), channel).utf8_string());
    }
    EXPECT_EQ(steps, expected);

    // Every channel was charted through the window's own selection, the last one stays charted.
    EXPECT_EQ(this->probe->currentChannel().load(), 3);
    EXPECT_EQ(this->board->CurrentChannelIndex(), 2);
    EXPECT_TRUE(this->frame->IsEnabled());

    const std::vector<ChannelOutcome>& outcomes = dialog->Guide().Outcomes();
    ASSERT_EQ(outcomes.size(), 3u);
    const std::vector<int> noCrosstalk, fromKeyTwo{1};
    for (int channel = 1; channel <= 3; ++channel) {
        SCOPED_TRACE(channel);
        const ChannelOutcome& outcome = outcomes[size_t(channel - 1)];
        const SimChannelProfile& profile = SimSignal::Profile(channel - 1);
        ASSERT_EQ(outcome.kind, OutcomeKind::Measured);
        // Within the simulated noise of the pad's own level and rise.
        EXPECT_NEAR(*outcome.stats.baseline, profile.baseline, profile.noise);
        EXPECT_NEAR(*outcome.stats.delta, profile.fingerRise, 2 * profile.noise);
        EXPECT_LE(*outcome.stats.noisePp, 2 * profile.noise);
        EXPECT_EQ(*outcome.stats.pass, channel != 3) << "the third channel is the noisy one";
        EXPECT_EQ(outcome.crosstalk, channel == 2 ? fromKeyTwo : noCrosstalk);
    }
    TuningGuideDialogProbe guide(*dialog);
    EXPECT_EQ(guide.table()->GetItemText(1, kCrosstalkColumn), U8("串扰: 通道1"));
    EXPECT_EQ(guide.table()->GetItemText(2, kResultColumn), U8("未通过"));

    this->probe->Click(guide.adopt());
    const int first = *outcomes[0].stats.suggestedThreshold;
    const int second = *outcomes[1].stats.suggestedThreshold;
    EXPECT_EQ(this->probe->rowBox(0)->GetValue(), wxString::Format("%d", first));
    EXPECT_EQ(this->probe->rowBox(1)->GetValue(), wxString::Format("%d", second));
    EXPECT_EQ(this->probe->rowBox(2)->GetValue(), "50") << "a failing channel keeps its threshold";
    EXPECT_EQ(this->probe->threshold()[0], first);
    EXPECT_EQ(this->probe->threshold()[1], second);
    EXPECT_EQ(this->probe->threshold()[2], 50);
    // The adoption is one edit of the rows: one undo takes both thresholds back, one redo returns them.
    ASSERT_TRUE(this->probe->Choose("编辑", "撤销"));
    EXPECT_EQ(this->probe->rowBox(0)->GetValue(), "50");
    EXPECT_EQ(this->probe->threshold()[1], 50);
    EXPECT_FALSE(this->probe->Choose("编辑", "撤销")) << "the guide's channel switches are no edits";
    ASSERT_TRUE(this->probe->Choose("编辑", "重做"));
    EXPECT_EQ(this->probe->rowBox(0)->GetValue(), wxString::Format("%d", first));
    EXPECT_EQ(this->probe->threshold()[1], second);

    // The report: a comment line, the header, a row per channel with the adopted thresholds.
    const std::vector<std::string> lines = this->SavedReport(guide);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].rfind("# link: ", 0), 0u);
    EXPECT_EQ(lines[1].rfind("channel,mapping,", 0), 0u);
    // The threshold from before the adoption beside the adopted one.
    const std::string adopted = ",pass,50," + std::to_string(second) + "," + std::to_string(second) + ",";
    EXPECT_NE(lines[3].find(adopted), std::string::npos) << lines[3];
    EXPECT_EQ(lines[3].substr(lines[3].size() - 2), ",1") << "crosstalk from key 2 on channel 1";
    EXPECT_NE(lines[4].find(",fail,50,50,"), std::string::npos) << lines[4];
    // A place that takes no file: nothing claims it was saved.
    EXPECT_FALSE(guide.results().SaveReport("/proc/report.csv"));
    EXPECT_EQ(this->StatusText(), U8(">> 报告保存失败！"));
    EXPECT_EQ(this->StatusColour(), kTestErrorBar);

    this->probe->Click(guide.close());
    this->PressStart();
    EXPECT_FALSE(this->GuideItem()->IsEnabled()) << "the session has ended";
    ASSERT_TRUE(this->probe->applyButton()->IsEnabled());
    this->probe->Click(this->probe->applyButton());
    EXPECT_TRUE(WaitFor([&] { return this->board->Threshold(1) == second; }));
    EXPECT_EQ(this->board->Threshold(0), first);
    EXPECT_EQ(this->board->Threshold(2), 50);
}

TYPED_TEST(TuningGuideTest, SkipMovesOnAndCancelLeavesTheTableAsItWas)
{
    this->StartSession();
    wxWeakRef<TuningGuideDialog> dialog(this->OpenGuide());
    ASSERT_TRUE(dialog);
    TuningGuideDialogProbe guide(*dialog);

    this->probe->Click(guide.skip());
    EXPECT_EQ(dialog->Guide().Channel(), 2);
    EXPECT_TRUE(WaitFor([&] { return this->probe->currentChannel().load() == 2; }));
    // Channel 2 measured up to its press, then the operator gives up.
    ASSERT_TRUE(WaitFor([&] { return dialog->Guide().Step() == GuideStep::WaitPress; }));
    this->board->PressKey(1);
    ASSERT_TRUE(WaitFor([&] { return dialog->Guide().Step() == GuideStep::RecordPress; }));
    this->probe->Click(guide.cancel());
    this->board->ReleaseKey(1);

    EXPECT_TRUE(WaitFor([&] { return !dialog; }));
    EXPECT_TRUE(this->frame->IsEnabled());
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(this->probe->threshold()[row], 50) << row;
        EXPECT_EQ(this->probe->rowBox(row)->GetValue(), "50") << row;
    }
}

// The ratio's colour when it meets the pass mark.
const wxColour kTestPassGreen(0, 128, 0);

TYPED_TEST(TuningGuideTest, ReadoutUnderTheChartFollowsTheStreamAndKeepsTheLastPress)
{
    this->StartSession();
    wxStaticText* readout = this->probe->readout();
    wxStaticText* ratio = this->probe->readoutSnr();
    const auto shown = [&](const char* part) { return readout->GetLabel().Find(U8(part)) != wxNOT_FOUND; };
    // Channel 1 idle: baseline and noise, no touched samples for the rise.
    ASSERT_TRUE(WaitFor([&] { return shown("基线 ") && !shown("基线 -") && shown("信号 -  SNR") && ratio->GetLabel() == "-"; }));
    // Held long enough to fill part of the window with touched samples, the rise and ratio appear,
    // in the colour of a pass: the key rises 150 over a noise of 6.
    this->board->PressKey(0);
    ASSERT_TRUE(WaitFor([&] { return !shown("信号 -") && ratio->GetLabel() != "-"; }));
    EXPECT_EQ(ratio->GetForegroundColour(), kTestPassGreen);
    EXPECT_EQ(ratio->GetLabel().Find(U8("上次按下")), wxNOT_FOUND);
    // Released: once the press has left the window its figures stay, marked as the last press.
    this->board->ReleaseKey(0);
    ASSERT_TRUE(WaitFor([&] { return ratio->GetLabel().EndsWith(U8(" (上次按下)")); }));
    EXPECT_FALSE(shown("信号 -"));
    EXPECT_EQ(ratio->GetForegroundColour(), kTestPassGreen);
}

TYPED_TEST(TuningGuideTest, ATouchWhileTheKeysShouldBeIdleRecordsTheIdleAgain)
{
    this->StartSession();
    TuningGuideDialog* dialog = this->OpenGuide();
    ASSERT_NE(dialog, nullptr);
    TuningGuideDialogProbe guide(*dialog);
    ASSERT_EQ(dialog->Guide().Step(), GuideStep::Idle);
    // Once the idle recording has begun, the operator touches key 1 while asked to let go of all.
    ASSERT_TRUE(WaitFor([&] { return dialog->Guide().LiveValue().has_value(); }));
    this->board->PressKey(0);
    ASSERT_TRUE(WaitFor([&] { return !guide.touchNote()->GetLabel().empty(); }));
    EXPECT_EQ(guide.touchNote()->GetLabel(), U8("检测到触摸，空闲记录重新开始：请松开所有按键"));
    EXPECT_EQ(dialog->Guide().Step(), GuideStep::Idle);
    EXPECT_EQ(dialog->Guide().Channel(), 1);
    this->board->ReleaseKey(0);
    ASSERT_TRUE(this->AnswerPrompts(*dialog));

    // The idle figures come from the idle that followed, the press was found.
    const ChannelOutcome& first = dialog->Guide().Outcomes().at(0);
    const SimChannelProfile& profile = SimSignal::Profile(0);
    ASSERT_EQ(first.kind, OutcomeKind::Measured);
    EXPECT_LE(*first.stats.noisePp, 2 * profile.noise);
    EXPECT_NEAR(*first.stats.baseline, profile.baseline, profile.noise);
    EXPECT_TRUE(*first.stats.pass);
}

TYPED_TEST(TuningGuideTest, TheWrongKeyPressedIsNamedAndTheRightOneIsThenMeasured)
{
    this->StartSession();
    TuningGuideDialog* dialog = this->OpenGuide();
    ASSERT_NE(dialog, nullptr);
    TuningGuideDialogProbe guide(*dialog);
    ASSERT_TRUE(WaitFor([&] { return dialog->Guide().Step() == GuideStep::WaitPress; }));
    EXPECT_EQ(guide.prompt()->GetLabel(), U8("请按住 通道1 对应的按键"));

    // Asked for channel 1, the operator presses the key of channel 2.
    this->board->PressKey(1);
    ASSERT_TRUE(WaitFor([&] { return guide.prompt()->GetLabel() == U8("按下的是通道2，请按通道1"); }));
    EXPECT_EQ(dialog->Guide().Step(), GuideStep::WaitPress);
    this->board->ReleaseKey(1);
    ASSERT_TRUE(WaitFor([&] { return guide.prompt()->GetLabel() == U8("请按住 通道1 对应的按键"); }));

    ASSERT_TRUE(this->AnswerPrompts(*dialog));
    const ChannelOutcome& first = dialog->Guide().Outcomes().at(0);
    EXPECT_EQ(first.kind, OutcomeKind::Measured);
    EXPECT_TRUE(first.crosstalk.empty());
}

TYPED_TEST(TuningGuideTest, OneChannelIsMeasuredAgainAndALaterRunKeepsWhatItSkips)
{
    this->StartSession();
    TuningGuideDialog* dialog = this->OpenGuide();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(this->AnswerPrompts(*dialog));
    TuningGuideDialogProbe guide(*dialog);
    wxListCtrl* table = guide.table();
    const auto column = [&](int col) {
        std::vector<wxString> texts;
        for (long row = 0; row < table->GetItemCount(); ++row)
            texts.push_back(table->GetItemText(row, col));
        return texts;
    };
    const std::vector<wxString> firstBaselines = column(kBaselineColumn);
    ASSERT_EQ(firstBaselines.size(), 3u);
    this->probe->Click(guide.adopt());
    const int adoptedFirst = this->probe->threshold()[0];
    ASSERT_NE(adoptedFirst, 50);

    // Channel 2 again, from its row.
    EXPECT_FALSE(guide.remeasure()->IsEnabled()) << "no row chosen";
    table->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ASSERT_TRUE(WaitFor([&] { return guide.remeasure()->IsEnabled(); }));
    this->probe->Click(guide.remeasure());
    EXPECT_FALSE(guide.showsResults());
    EXPECT_FALSE(this->frame->IsEnabled()) << "the window waits while the key is measured";
    EXPECT_EQ(dialog->Guide().Channel(), 2);
    ASSERT_TRUE(this->AnswerPrompts(*dialog));
    ASSERT_EQ(dialog->Guide().Outcomes().size(), 1u);
    EXPECT_EQ(dialog->Guide().Outcomes()[0].channel, 2);
    EXPECT_TRUE(guide.showsResults());
    EXPECT_EQ(column(kChannelColumn), (std::vector<wxString>{"1", "2", "3"}));
    const std::vector<wxString> remeasured = column(kBaselineColumn);
    EXPECT_EQ(remeasured[0], firstBaselines[0]);
    EXPECT_EQ(remeasured[2], firstBaselines[2]);

    // A second run that skips channels 1 and 2: their results stay, channel 3 is measured anew.
    this->probe->Click(guide.close());
    ASSERT_TRUE(WaitFor([&] { return this->OpenGuides().empty(); }));
    dialog = this->OpenGuide();
    ASSERT_NE(dialog, nullptr);
    TuningGuideDialogProbe second(*dialog);
    this->probe->Click(second.skip());
    this->probe->Click(second.skip());
    ASSERT_EQ(dialog->Guide().Channel(), 3);
    ASSERT_TRUE(this->AnswerPrompts(*dialog));
    EXPECT_EQ(second.table()->GetItemCount(), 3);
    EXPECT_EQ(second.table()->GetItemText(0, kResultColumn), U8("通过")) << "not the skip of the second run";
    EXPECT_EQ(second.table()->GetItemText(1, kBaselineColumn), remeasured[1]);

    // The report keeps the threshold channel 1 had before the adoption beside the adopted one.
    const std::vector<std::string> lines = this->SavedReport(second);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[2].find(",pass,50," + std::to_string(adoptedFirst) + ","), std::string::npos) << lines[2];
}

TYPED_TEST(TuningGuideTest, EndsWithItsSessionAndIsOpenOnlyOnce)
{
    this->probe->SetAutoReconnect(false);
    this->StartSession();
    wxWeakRef<TuningGuideDialog> ended(this->OpenGuide());
    ASSERT_TRUE(ended);
    EXPECT_EQ(this->OpenGuide(), ended.get()) << "opened again, the guide comes forward";
    EXPECT_EQ(this->OpenGuides().size(), 1u);

    // Stopped while the table is shown: the table stays, nothing more is measured with it.
    for (int channel = 1; channel <= 3; ++channel)
        this->probe->Click(TuningGuideDialogProbe(*ended).skip());
    ASSERT_TRUE(TuningGuideDialogProbe(*ended).showsResults());
    this->PressStart();
    EXPECT_TRUE(ended->SessionOver());
    ASSERT_TRUE(ended);
    EXPECT_FALSE(TuningGuideDialogProbe(*ended).remeasure()->IsEnabled());

    // The next session's guide takes its place.
    this->PressStart();
    ASSERT_TRUE(WaitFor([&] { return this->GuideItem()->IsEnabled(); }));
    TuningGuideDialog* dialog = this->OpenGuide();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog, ended.get());
    EXPECT_FALSE(dialog->SessionOver());
    EXPECT_TRUE(WaitFor([&] { return !ended; }));
    EXPECT_EQ(this->OpenGuides().size(), 1u);

    // The link is pulled while a key is measured, and its device comes back.
    this->board->Faults().Set(SimFault::Unplugged, true);
    ASSERT_TRUE(WaitFor([&] { return !this->probe->hidSessionActive() && !this->probe->serialSessionActive(); }));
    this->board->Faults().Set(SimFault::Unplugged, false);
    EXPECT_TRUE(dialog->SessionOver());
    EXPECT_EQ(dialog->Guide().Step(), GuideStep::Cancelled);
    EXPECT_TRUE(TuningGuideDialogProbe(*dialog).showsResults());
    EXPECT_TRUE(this->frame->IsEnabled());
    // However long it stays open, it charts no other channel and polls nothing.
    const auto later = TuningGuide::Clock::now() + std::chrono::minutes(1);
    dialog->Advance(later);
    dialog->Advance(later + std::chrono::minutes(1));
    EXPECT_EQ(this->probe->currentChannel().load(), 1);
    EXPECT_FALSE(this->probe->pollThreadRunning());
}

TYPED_TEST(TuningGuideTest, SitsBesideTheChart)
{
    // At its smallest the window leaves the display room beside its chart (a first run's window
    // takes most of the display).
    this->frame->SetSize(this->frame->GetMinSize());
    this->frame->CentreOnScreen();
    this->frame->Show();
    this->StartSession();
    TuningGuideDialog* dialog = this->OpenGuide();
    ASSERT_NE(dialog, nullptr);
    const wxRect display = wxDisplay(0u).GetClientArea();
    const auto expectBeside = [&] {
        const wxRect chart = this->probe->plot()->GetScreenRect();
        const wxRect guide = dialog->GetScreenRect();
        EXPECT_FALSE(guide.Intersects(chart)) << "guide " << guide.x << "," << guide.y << " " << guide.width << "x"
                                              << guide.height << ", chart " << chart.x << "," << chart.y << " "
                                              << chart.width << "x" << chart.height;
        EXPECT_TRUE(display.Contains(guide));
    };
    expectBeside();
    // The larger result table too.
    TuningGuideDialogProbe guide(*dialog);
    for (int channel = 1; channel <= 3; ++channel)
        this->probe->Click(guide.skip());
    ASSERT_TRUE(guide.showsResults());
    expectBeside();
}

} // namespace
