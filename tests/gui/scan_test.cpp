// The scan of every key in the window against the simulated board on either link: started from its
// button or the "工具" menu, it visits every channel, measures each as the board makes it, charts
// the channel it scans with a mark at each switch, and gives the operator's channel back when it
// stops, by hand or with the session. A recording made during a scan fills the bars again when
// played back. The charted channel's marks on its row and in the selector.
#include "BoardTestSupport.h"
#include "ScratchFolder.h"

#include "sim/SimSignal.h"

#include <wx/spinctrl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Four channels with keys TK0, TK1, TK3, TK2; the third is the board's noisy one.
const std::vector<BoardChannel> kChannels = {{0, 60}, {1, 60}, {3, 80}, {2, 60}};

template <typename Link>
class ScanTest : public Link {
protected:
    // Only the test touches the keys; channel 3 is charted when the scan starts.
    void StartSession()
    {
        this->SetBoardTable(kChannels);
        this->board->SetOwnTouches(false);
        this->PressStart();
        // The table in full: a serial board's settings may come after its count.
        ASSERT_TRUE(WaitFor([&] {
            return this->probe->channelCount() == 4 && this->probe->channelMap()[2] == 3 &&
                   this->probe->channelMap()[3] == 2;
        }));
        this->SelectDebugChannel(2);
        ASSERT_TRUE(WaitFor([&] { return this->board->CurrentChannelIndex() == 2; }));
        Scan().Dwell().SetValue(0.2);
    }

    ScanControl& Scan() { return this->probe->scan(); }

    wxMenuItem* ScanItem()
    {
        this->frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        const int id = this->probe->menuBar()->FindMenuItem(U8("工具"), U8("扫描全部通道"));
        if (id != wxNOT_FOUND)
            return this->probe->menuBar()->FindItem(id);
        const int stop = this->probe->menuBar()->FindMenuItem(U8("工具"), U8("停止扫描"));
        return stop == wxNOT_FOUND ? nullptr : this->probe->menuBar()->FindItem(stop);
    }
    void ChooseScanItem()
    {
        wxCommandEvent chosen(wxEVT_MENU, ScanItem()->GetId());
        this->frame->ProcessWindowEvent(chosen);
    }

    // Every channel has given this many idle samples to the scan.
    bool EveryChannelMeasured(size_t idleSamples)
    {
        return WaitFor(
            [&] {
                const std::vector<ScanFigures> figures = Scan().Scan()->Figures();
                return std::all_of(figures.begin(), figures.end(),
                                   [&](const ScanFigures& f) { return f.stats.idleSamples >= idleSamples; });
            },
            std::chrono::seconds(60));
    }

    // Each channel's figures are the board's own for that channel.
    static void ExpectBoardFigures(const std::vector<ScanFigures>& figures)
    {
        ASSERT_EQ(figures.size(), kChannels.size());
        for (size_t i = 0; i < figures.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const SimChannelProfile& profile = SimSignal::Profile(static_cast<int>(i));
            EXPECT_EQ(figures[i].target.channel, static_cast<int>(i + 1));
            EXPECT_EQ(figures[i].target.threshold, kChannels[i].threshold);
            ASSERT_TRUE(figures[i].stats.baseline);
            EXPECT_NEAR(*figures[i].stats.baseline, profile.baseline, std::max(1.0, profile.noise / 2.0));
            EXPECT_LE(*figures[i].stats.noisePp, 2 * profile.noise);
            EXPECT_GE(*figures[i].stats.noisePp, profile.noise);
        }
    }
};

using Links = ::testing::Types<HidBoardTest, SerialBoardTest>;
TYPED_TEST_SUITE(ScanTest, Links);

TYPED_TEST(ScanTest, TheButtonScansEveryChannelChartsEachAndGivesTheOperatorsChannelBack)
{
    this->StartSession();
    wxButton& button = this->Scan().Button();
    EXPECT_EQ(button.GetLabel(), U8("扫描全部通道"));
    this->probe->Click(&button);
    ASSERT_TRUE(this->Scan().Scanning());
    EXPECT_EQ(button.GetLabel(), U8("停止扫描"));
    EXPECT_TRUE(this->Scan().View().IsShown());
    EXPECT_FALSE(this->Scan().Dwell().IsEnabled()) << "the dwell is set before a scan";

    // The selector, the board and the chart follow the channel scanned, with a mark at each switch.
    for (int channel : {2, 3, 4, 1}) {
        SCOPED_TRACE(channel);
        ASSERT_TRUE(WaitFor([&] {
            return this->Scan().Scan()->ScannedChannel() == channel && this->board->CurrentChannelIndex() == channel - 1 &&
                   this->probe->debugChanCombo()->GetSelection() == channel - 1;
        }));
    }
    ASSERT_TRUE(WaitFor([&] { return !this->probe->switchLayer()->Switches().empty(); }));

    ASSERT_TRUE(this->EveryChannelMeasured(30));
    this->probe->Click(&button);
    EXPECT_FALSE(this->Scan().Scanning());
    EXPECT_EQ(button.GetLabel(), U8("扫描全部通道"));
    EXPECT_EQ(this->probe->debugChanCombo()->GetSelection(), 2);
    EXPECT_TRUE(WaitFor([&] { return this->board->CurrentChannelIndex() == 2 && this->probe->currentChannel() == 3; }));
    this->ExpectBoardFigures(this->Scan().Scan()->Figures());

    // The bars stay, one per key, none of them framed as scanned.
    const std::vector<ScanBar>& bars = this->Scan().View().Bars();
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_EQ(bars[2].label, "3 TK3");
    EXPECT_TRUE(std::none_of(bars.begin(), bars.end(), [](const ScanBar& bar) { return bar.scanned; }));
    // Channel 3's idle reaches 55 against its threshold of 80 with a noise of 50: short of room.
    EXPECT_EQ(bars[2].verdict, MarginVerdict::Short);
    EXPECT_EQ(bars[0].verdict, MarginVerdict::Enough);
    EXPECT_EQ(bars[0].threshold, std::lround(60 - *this->Scan().Scan()->Figures()[0].stats.baseline));
}

TYPED_TEST(ScanTest, TheMenuItemStartsAScanAndTheSessionsEndStopsIt)
{
    this->StartSession();
    EXPECT_TRUE(this->ScanItem()->IsEnabled());
    this->ChooseScanItem();
    ASSERT_TRUE(this->Scan().Scanning());
    EXPECT_EQ(this->ScanItem()->GetItemLabelText(), U8("停止扫描"));
    ASSERT_TRUE(WaitFor([&] { return this->probe->debugChanCombo()->GetSelection() == 3; }));

    this->PressStart();  // ends the session
    EXPECT_FALSE(this->Scan().Scanning());
    EXPECT_EQ(this->Scan().Button().GetLabel(), U8("扫描全部通道"));
    EXPECT_EQ(this->probe->debugChanCombo()->GetSelection(), 2);
    EXPECT_EQ(this->probe->currentChannel(), 3);
    EXPECT_FALSE(this->ScanItem()->IsEnabled());
    EXPECT_EQ(this->ScanItem()->GetItemLabelText(), U8("扫描全部通道"));
}

TYPED_TEST(ScanTest, AChannelChosenByTheOperatorEndsTheScanThere)
{
    this->StartSession();
    this->probe->Click(&this->Scan().Button());
    ASSERT_TRUE(WaitFor([&] { return this->Scan().Scan()->ScannedChannel() == 2; }));
    this->SelectDebugChannel(3);
    EXPECT_FALSE(this->Scan().Scanning());
    EXPECT_EQ(this->Scan().Button().GetLabel(), U8("扫描全部通道"));
    EXPECT_TRUE(WaitFor([&] { return this->board->CurrentChannelIndex() == 3 && this->probe->currentChannel() == 4; }));
    EXPECT_EQ(this->probe->debugChanCombo()->GetSelection(), 3);
}

// A sample of the channel before the operator's switch, read off the serial line only after it,
// marks the stream as that channel's until the next sample. The bridge's poll never sets the
// stream's channel, so there the state holds still for the test.
using HidScanTest = ScanTest<HidBoardTest>;
TEST_F(HidScanTest, TheOperatorsChoiceIsGivenBackWhateverChannelTheLastSampleWasOf)
{
    StartSession();
    probe->currentChannel() = 1;
    probe->Click(&Scan().Button());
    ASSERT_TRUE(Scan().Scanning());
    probe->Click(&Scan().Button());
    EXPECT_FALSE(Scan().Scanning());
    EXPECT_EQ(probe->debugChanCombo()->GetSelection(), 2);
    EXPECT_TRUE(WaitFor([&] { return board->CurrentChannelIndex() == 2 && probe->currentChannel() == 3; }));
}

TYPED_TEST(ScanTest, TheChartedChannelIsMarkedOnItsRowAndTheSelectorNamesEachKey)
{
    this->StartSession();
    // A serial board may send its channels' settings after their count, as a later reply: the
    // items named after the count follow the settings when they come.
    const std::vector<wxString> items = {"1 (TK0)", "2 (TK1)", "3 (TK3)", "4 (TK2)"};
    const auto selectorItems = [&] {
        std::vector<wxString> shown;
        for (unsigned i = 0; i < this->probe->debugChanCombo()->GetCount(); ++i)
            shown.push_back(this->probe->debugChanCombo()->GetString(i));
        return shown;
    };
    EXPECT_TRUE(WaitFor([&] { return selectorItems() == items; }));
    const auto boldRows = [&] {
        std::vector<int> rows;
        for (int k = 0; k < kChannelRows; ++k) {
            if (this->probe->rowButton(k)->GetFont().GetWeight() == wxFONTWEIGHT_BOLD)
                rows.push_back(k + 1);
        }
        return rows;
    };
    EXPECT_TRUE(WaitFor([&] { return boldRows() == std::vector<int>{3} && this->probe->keyPanel()->Charted() == 3; }));
    this->SelectDebugChannel(0);
    EXPECT_TRUE(WaitFor([&] { return boldRows() == std::vector<int>{1} && this->probe->keyPanel()->Charted() == 1; }));

    // A row given another key renames its item, the selection kept.
    this->probe->rowChoice(1)->SetSelection(5);
    wxCommandEvent picked(wxEVT_CHOICE, this->probe->rowChoice(1)->GetId());
    picked.SetEventObject(this->probe->rowChoice(1));
    this->probe->rowChoice(1)->ProcessWindowEvent(picked);
    EXPECT_EQ(this->probe->debugChanCombo()->GetString(1), "2 (TK5)");
    EXPECT_EQ(this->probe->debugChanCombo()->GetSelection(), 0);
}

// A scan recorded and played back: the bars fill from the recording as they did live.
TEST_F(HidBoardTest, AReplayOfAScanRecordingFillsTheBarsAsTheScanDid)
{
    SetBoardTable(kChannels);
    board->SetOwnTouches(false);
    PressStart();
    ASSERT_TRUE(WaitFor([&] { return probe->channelCount() == 4; }));
    ScanControl& scan = probe->scan();
    scan.Dwell().SetValue(0.2);
    ScratchFolder folder;
    const std::string path = folder.Path("scan.csv");
    ASSERT_TRUE(probe->recording().Start(wxString::FromUTF8(path)));
    scan.Start();
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::vector<ScanFigures> figures = scan.Scan()->Figures();
            return std::all_of(figures.begin(), figures.end(),
                               [](const ScanFigures& f) { return f.stats.idleSamples >= 30; });
        },
        std::chrono::seconds(60)));
    scan.Stop();
    const std::vector<ScanFigures> live = scan.Scan()->Figures();
    PressStart();  // the session's end saves the recording
    ASSERT_FALSE(probe->recording().Recording());

    ASSERT_TRUE(frame->OpenRecording(wxString::FromUTF8(path)));
    probe->speedChoice()->SetSelection(2);
    probe->replay().Play();
    ASSERT_TRUE(WaitFor([&] { return !probe->replay().Playing(); }, std::chrono::seconds(60)));
    // The recording holds every sample the live scan measured, and more (those before the scan
    // and after it): the bars fill until each channel has at least as many.
    const auto replayedAll = [&] {
        const std::vector<ScanFigures> replayed = scan.Scan()->Figures();
        for (size_t i = 0; i < live.size(); ++i) {
            if (replayed[i].stats.idleSamples < live[i].stats.idleSamples)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(WaitFor(replayedAll));
    EXPECT_TRUE(scan.View().IsShown());
    EXPECT_FALSE(scan.Scanning()) << "a replay selects no channel";

    const std::vector<ScanFigures> replayed = scan.Scan()->Figures();
    const std::vector<ScanBar>& bars = scan.View().Bars();
    ASSERT_EQ(bars.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const SimChannelProfile& profile = SimSignal::Profile(static_cast<int>(i));
        EXPECT_NEAR(*replayed[i].stats.baseline, *live[i].stats.baseline, std::max(1.0, profile.noise / 2.0));
        EXPECT_LE(*replayed[i].stats.noisePp, 2 * profile.noise);
        EXPECT_TRUE(bars[i].noiseTop);
        EXPECT_EQ(bars[i].verdict, JudgeMargin(live[i]));
    }
}

} // namespace
