// The ten channel rows: the live threshold edit, the clamp on Enter, the threshold line that follows
// them, the fill of the rows from the table and the enabling of the rows.
#include "GuiTestSupport.h"

#include <vector>

namespace {

const wxColour kBlack(0, 0, 0);
const wxColour kOutOfRange(230, 23, 66);
const wxColour kOutOfRangeLastRow(202, 81, 0);
const wxColour kUsable(201, 230, 230);
const wxColour kUsableText(0, 0, 90);
const wxColour kRowDisabled(204, 204, 204);
// Painted on a box before a case, so that a colour the handler sets cannot be mistaken for it.
const wxColour kUntouched(1, 2, 3);

const wxString kThresholdLabel = wxString::FromUTF8("触发阈值 ");

LayerShape ThresholdLineAt(int32_t value, double lastX)
{
    return HorizontalLine(0, lastX, value, kThresholdLabel + wxString::Format("%d", value));
}

void PressEnter(wxTextCtrl* box)
{
    wxCommandEvent event(wxEVT_TEXT_ENTER, box->GetId());
    event.SetEventObject(box);
    event.SetString(box->GetValue());
    box->ProcessWindowEvent(event);
}

} // namespace

// A window after a session has stopped: edits live, a curve of three points (x 0 to 4).
class ChannelRowsTest : public FrameTest {
protected:
    static constexpr double kLastX = 4;

    void SetUp() override
    {
        FrameTest::SetUp();
        Probe().thresholdEditsLive() = true;
        for (double x : {0.0, 2.0, kLastX})
            frame->AppendPoint(PlotPoint{x, 20}, 0);
    }
};

TEST_F(ChannelRowsTest, LiveEditPaintsTheRangeStoresWhatWasTypedAndMovesTheLine)
{
    struct Case {
        int row;
        const char* text;
        wxColour colour;
        int32_t entry;
    };
    const Case cases[] = {
        {1, "300", kOutOfRange, 300},     {9, "300", kOutOfRangeLastRow, 300}, {9, "29", kOutOfRangeLastRow, 29},
        {0, "0x1e", kBlack, 30},          {4, "255", kBlack, 255},             {5, "30", kBlack, 30},
        {3, "abc", kOutOfRange, 2748},    {6, "-7", kOutOfRange, -7},          {8, "256", kOutOfRange, 256},
        // Surrounding blanks are trimmed; text that is not one number is held as 0, which no apply
        // or export takes.
        {7, "50 ", kBlack, 50},           {7, " 50", kBlack, 50},              {7, "12 ", kOutOfRange, 12},
        {2, "", kOutOfRange, 0},          {2, "25.5", kOutOfRange, 0},         {2, "60,", kOutOfRange, 0},
        {9, "1 2", kOutOfRangeLastRow, 0},
    };
    MainFrameProbe p = Probe();
    // The line belongs to the charted channel (row 1): other rows' edits leave it where it is.
    LayerShape line = ShapeOf(p.thresholdLayer());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row + 1 << " \"" << c.text << "\"");
        wxTextCtrl* box = p.rowBox(c.row);
        box->SetForegroundColour(kUntouched);
        box->SetValue(c.text);
        EXPECT_EQ(box->GetForegroundColour(), c.colour);
        EXPECT_EQ(p.threshold()[c.row], c.entry);
        EXPECT_EQ(box->GetValue(), c.text) << "the text stays as typed";
        if (c.row == 0)
            line = ThresholdLineAt(c.entry, kLastX);
        EXPECT_EQ(ShapeOf(p.thresholdLayer()), line);
    }
    EXPECT_EQ(p.shownThreshold(), 0) << "a live edit does not ask the chart tick for a redraw";
}

TEST_F(ChannelRowsTest, EnterClampsToTheNearerBoundAndLeavesInRangeTextAsTyped)
{
    struct Case {
        int row;
        const char* typed;
        bool live;
        const char* text; // after Enter
        int32_t entry;
        wxColour colour;
    };
    const Case cases[] = {
        {1, "300", true, "255", 255, kBlack}, // red while typed, black after the clamp
        {2, "", true, "30", 30, kBlack},
        {3, " 45", true, " 45", 45, kBlack},
        {0, "-7", true, "30", 30, kBlack},
        {9, "1000", true, "255", 255, kBlack},
        {4, "ff", true, "ff", 255, kBlack},
        {6, "25.5", true, "30", 30, kBlack}, // unreadable text clamps as an empty box does
        {7, "50 ", true, "50 ", 50, kBlack},
        // Enter acts whatever the live flag says; only the colour is the live edit's.
        {5, "", false, "30", 30, kUntouched},
    };
    MainFrameProbe p = Probe();
    LayerShape line = ShapeOf(p.thresholdLayer());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row + 1 << " \"" << c.typed << "\"");
        p.thresholdEditsLive() = c.live;
        wxTextCtrl* box = p.rowBox(c.row);
        box->SetForegroundColour(kUntouched);
        box->SetValue(c.typed);
        PressEnter(box);
        EXPECT_EQ(box->GetValue(), c.text);
        EXPECT_EQ(p.threshold()[c.row], c.entry);
        EXPECT_EQ(box->GetForegroundColour(), c.colour);
        // Only the charted channel's row (row 1) moves the line.
        if (c.row == 0)
            line = ThresholdLineAt(c.entry, kLastX);
        EXPECT_EQ(ShapeOf(p.thresholdLayer()), line);
    }
}

TEST_F(FrameTest, WithFewerThanTwoPointsAnEditChangesTheEntryButNotTheLine)
{
    MainFrameProbe p = Probe();
    p.thresholdEditsLive() = true;
    const LayerShape before = ShapeOf(p.thresholdLayer());
    for (int points = 0; points < 2; ++points) {
        SCOPED_TRACE(testing::Message() << points << " points");
        if (points == 1)
            frame->AppendPoint(PlotPoint{0, 20}, 0);
        p.rowBox(1)->SetValue("120");
        EXPECT_EQ(p.threshold()[1], 120);
        p.rowBox(1)->SetValue("300");
        PressEnter(p.rowBox(1));
        EXPECT_EQ(p.threshold()[1], 255);
        EXPECT_EQ(ShapeOf(p.thresholdLayer()), before);
    }
}

// Whatever filled the rows (a session start, a count frame, or nothing yet), an edit of a box is
// what the table holds.
TEST_F(ChannelRowsTest, FillingTheRowsShowsTheTableAndTypingAfterwardsIsStored)
{
    const int counts[] = {3, 10, 0};
    MainFrameProbe p = Probe();
    for (const int count : counts) {
        SCOPED_TRACE(testing::Message() << "count " << count);
        p.channelCount() = static_cast<int8_t>(count);
        for (int k = 0; k < kChannelRows; ++k) {
            p.threshold()[k] = 300 + k; // out of range: the fill paints it
            p.rowBox(k)->SetForegroundColour(kUntouched);
        }
        frame->ShowChannelSettings();

        for (int k = 0; k < kChannelRows; ++k) {
            SCOPED_TRACE(testing::Message() << "row " << k + 1);
            const bool filled = k < count;
            const wxColour red = k == kChannelRows - 1 ? kOutOfRangeLastRow : kOutOfRange;
            EXPECT_EQ(p.rowBox(k)->GetForegroundColour(), filled ? red : kUntouched);
            EXPECT_EQ(p.rowBox(k)->GetValue(), filled ? wxString::Format("%d", 300 + k) : wxString("50"));
            EXPECT_EQ(p.threshold()[k], 300 + k) << "the fill stores the table unchanged";
        }
        ASSERT_EQ(p.debugChanCombo()->GetCount(), static_cast<unsigned>(count));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(p.debugChanCombo()->GetString(i), wxString::Format("%d (TK%d)", i + 1, p.channelMap()[i]));
        EXPECT_EQ(p.debugChanCombo()->GetSelection(), count > 0 ? 0 : wxNOT_FOUND);

        for (int k = 0; k < kChannelRows; ++k) {
            p.rowBox(k)->SetValue(wxString::Format("%d", 70 + k));
            EXPECT_EQ(p.threshold()[k], 70 + k) << "row " << k + 1;
        }
        for (int k = 0; k < kChannelRows; ++k)
            p.rowBox(k)->ChangeValue("50");
    }
}

TEST_F(ChannelRowsTest, ASecondFillWhileLiveRecoloursEveryRowAndPutsTheLineAtTheChartedChannel)
{
    MainFrameProbe p = Probe();
    p.channelCount() = 3;
    p.threshold()[0] = 40;
    p.threshold()[1] = 300;
    p.threshold()[2] = 70;
    for (int k = 0; k < 3; ++k)
        p.rowBox(k)->SetForegroundColour(kUntouched);
    frame->ShowChannelSettings();

    EXPECT_EQ(p.rowBox(0)->GetForegroundColour(), kBlack);
    EXPECT_EQ(p.rowBox(1)->GetForegroundColour(), kOutOfRange);
    EXPECT_EQ(p.rowBox(2)->GetForegroundColour(), kBlack);
    EXPECT_EQ(p.threshold()[0], 40);
    EXPECT_EQ(p.threshold()[1], 300);
    EXPECT_EQ(p.threshold()[2], 70);
    EXPECT_EQ(ShapeOf(p.thresholdLayer()), ThresholdLineAt(40, kLastX)) << "channel 1 is charted, not the last row";
}

TEST_F(FrameTest, MappingsShowInTheChoicesAndAChoiceIsStoredAtOnce)
{
    MainFrameProbe p = Probe();
    p.channelCount() = 3;
    p.channelMap()[0] = 3;
    p.channelMap()[1] = 12; // from the target; no item for it
    p.channelMap()[2] = 9;
    frame->ShowChannelSettings();
    EXPECT_EQ(p.rowChoice(0)->GetSelection(), 3);
    EXPECT_EQ(p.rowChoice(1)->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(p.rowChoice(2)->GetSelection(), 9);
    EXPECT_EQ(p.channelMap()[1], 12) << "the entry keeps the target's value until a choice is made";

    struct Case {
        int row;
        int index;
    };
    const Case cases[] = {{1, 0}, {0, 9}, {9, 4}, {5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row + 1);
        PickChoice(p.rowChoice(c.row), c.index);
        EXPECT_EQ(p.channelMap()[c.row], c.index);
    }
}

TEST_F(FrameTest, EnablingRowsColoursTheirButtonsAndEnablesTheirControls)
{
    MainFrameProbe p = Probe();
    ASSERT_EQ(p.debugChanCombo()->GetSelection(), 0);

    struct Step {
        int count;
        bool enable;
        wxColour background;
        wxColour debugButton;
    };
    const Step steps[] = {
        {3, true, kUsable, kUsable},
        {3, false, kRowDisabled, kRowDisabled},
        {10, true, kUsable, kUsable},
        {10, false, kRowDisabled, kRowDisabled},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.enable ? "enable " : "disable ") << s.count);
        frame->SetChannelRowsEnabled(s.count, s.enable);
        for (int k = 0; k < s.count; ++k) {
            SCOPED_TRACE(testing::Message() << "row " << k + 1);
            EXPECT_EQ(p.rowButton(k)->GetBackgroundColour(), s.background);
            if (s.enable) {
                EXPECT_EQ(p.rowButton(k)->GetForegroundColour(), kUsableText);
            }
            EXPECT_EQ(p.rowChoice(k)->IsEnabled(), s.enable);
            EXPECT_EQ(p.rowBox(k)->IsEnabled(), s.enable);
        }
        if (s.count == 3) {
            // Rows past the count are not the board's: greyed when the count's rows are enabled.
            EXPECT_FALSE(p.rowChoice(3)->IsEnabled());
            EXPECT_FALSE(p.rowBox(3)->IsEnabled());
            EXPECT_EQ(p.rowButton(3)->GetBackgroundColour(), kRowDisabled);
        }
        EXPECT_EQ(p.debugChanCombo()->IsEnabled(), s.enable);
        EXPECT_EQ(p.debugChanButton()->GetBackgroundColour(), s.debugButton);
    }

    // A charted channel beyond the enabled rows leaves the debug button's colour alone.
    p.debugChanButton()->SetBackgroundColour(kUntouched);
    p.debugChanCombo()->SetSelection(5);
    frame->SetChannelRowsEnabled(3, true);
    EXPECT_EQ(p.debugChanButton()->GetBackgroundColour(), kUntouched);
}
