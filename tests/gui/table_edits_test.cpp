// Edits of the channel rows that the board does not have yet: marked, undone and redone through
// the 编辑 menu, and the rows brought back to the board's table.
#include "BoardTestSupport.h"

#include <string>
#include <vector>

namespace {

const wxColour kTestUnapplied(0, 92, 200);
const char* const kEdit = "编辑";
const char* const kUndo = "撤销";
const char* const kRedo = "重做";
const char* const kRevert = "恢复为目标板参数";

void Type(wxTextCtrl* box, const std::vector<const char*>& texts)
{
    // Each keystroke is a change of the box's text.
    for (const char* text : texts)
        box->SetValue(text);
}

class TableEditsTest : public HidBoardTest {
protected:
    const std::vector<BoardChannel> kBoard{{0, 50}, {1, 60}, {2, 70}};

    void StartSession()
    {
        SetBoardTable(kBoard);
        PressStart();
        ASSERT_TRUE(WaitFor([&] { return probe->hidSessionActive() && probe->channelCount() == 3; }));
    }

    // Which rows carry the mark, as "0 1" (0-based), and whether the title has its "*".
    std::string MarkedRows()
    {
        std::string rows;
        for (int k = 0; k < kChannelRows; ++k) {
            if (!probe->unappliedMark(k)->GetLabel().empty())
                rows += (rows.empty() ? "" : " ") + std::to_string(k);
        }
        return rows;
    }
    bool TitleStarred() { return frame->GetTitle().StartsWith("*"); }

    // The rows' values as the window holds and shows them, row by row: "mapping/threshold".
    std::string Shown()
    {
        std::string rows;
        for (int k = 0; k < probe->channelCount(); ++k) {
            const std::string held = std::to_string(probe->channelMap()[k]) + "/" + std::to_string(probe->threshold()[k]);
            const std::string shown = std::to_string(probe->rowChoice(k)->GetSelection()) + "/" +
                                      probe->rowBox(k)->GetValue().utf8_string();
            rows += (rows.empty() ? "" : " ") + (held == shown ? held : held + "!=" + shown);
        }
        return rows;
    }

    // The charted channel's threshold line, once samples have drawn the chart.
    double LineHeight() { return probe->thresholdLayer()->GetMinY(); }
    bool ChartDrawn()
    {
        return WaitFor([&] {
            probe->Tick();
            return probe->sampleWindow().PointCount(0) >= 2 && LineHeight() == probe->threshold()[0];
        });
    }
};

} // namespace

TEST_F(TableEditsTest, EditsAreMarkedUntilTheTableIsWrittenOrReadAgain)
{
    StartSession();
    EXPECT_EQ(MarkedRows(), "");
    EXPECT_EQ(frame->GetTitle(), U8("触控调试软件"));

    Type(probe->rowBox(1), {"6", "65"});
    EXPECT_EQ(MarkedRows(), "1");
    EXPECT_EQ(probe->rowBox(1)->GetForegroundColour(), kTestUnapplied);
    EXPECT_EQ(probe->rowBox(0)->GetForegroundColour(), *wxBLACK);
    EXPECT_EQ(frame->GetTitle(), U8("*触控调试软件"));

    PickChoice(probe->rowChoice(0), 5);
    EXPECT_EQ(MarkedRows(), "0 1");
    EXPECT_EQ(probe->rowChoice(0)->GetForegroundColour(), kTestUnapplied);
    EXPECT_EQ(probe->rowBox(0)->GetForegroundColour(), *wxBLACK) << "only the changed value is coloured";

    // Out of range stays red, marked or not; typed back to the board's value, the row is clean.
    Type(probe->rowBox(2), {"3", "300"});
    EXPECT_EQ(probe->rowBox(2)->GetForegroundColour(), kTestOutOfRange);
    EXPECT_EQ(MarkedRows(), "0 1 2");
    Type(probe->rowBox(2), {"7", "70"});
    EXPECT_EQ(MarkedRows(), "0 1");

    // Written: the board has them, nothing is marked.
    PressStart();
    ASSERT_FALSE(probe->hidSessionActive());
    EXPECT_EQ(MarkedRows(), "0 1") << "stopping writes nothing";
    probe->Click(probe->applyButton());
    ASSERT_EQ(StatusText(), U8(">>> 参数设置成功!"));
    EXPECT_EQ(board->Threshold(1), 65);
    EXPECT_EQ(MarkedRows(), "");
    EXPECT_FALSE(TitleStarred());
    EXPECT_EQ(probe->rowBox(1)->GetForegroundColour(), *wxBLACK);
    EXPECT_EQ(probe->rowChoice(0)->GetForegroundColour(), *wxBLACK);

    // Read again: the board's values take the rows, and nothing is marked.
    Type(probe->rowBox(1), {"8", "80"});
    EXPECT_EQ(MarkedRows(), "1");
    PressStart();
    ASSERT_TRUE(WaitFor([&] { return probe->hidSessionActive(); }));
    EXPECT_EQ(Shown(), "5/50 1/65 2/70");
    EXPECT_EQ(MarkedRows(), "");
    EXPECT_FALSE(TitleStarred());
}

TEST_F(TableEditsTest, UndoAndRedoTakeEachKindOfEditBackAndForth)
{
    StartSession();
    ASSERT_TRUE(ChartDrawn());
    EXPECT_FALSE(probe->Choose(kEdit, kUndo)) << "nothing to undo yet";

    // A typed value in the charted row (keystrokes of one box are one step), a mapping, the
    // automatic threshold, then a typed value in another row.
    Type(probe->rowBox(0), {"5", "55"});
    ASSERT_EQ(LineHeight(), 55);
    PickChoice(probe->rowChoice(1), 7);
    probe->Click(probe->autoButton());
    const int automatic = probe->threshold()[0];
    ASSERT_NE(automatic, 55) << "the automatic threshold must change something to be seen undone";
    Type(probe->rowBox(2), {"9", "90"});

    const std::string states[] = {
        "0/50 1/60 2/70",
        "0/55 1/60 2/70",
        "0/55 7/60 2/70",
        "0/" + std::to_string(automatic) + " 7/60 2/70",
        "0/" + std::to_string(automatic) + " 7/60 2/90",
    };
    const int lines[] = {50, 55, 55, automatic, automatic};
    for (int state = 3; state >= 0; --state) {
        SCOPED_TRACE("undo to state " + std::to_string(state));
        ASSERT_TRUE(probe->Choose(kEdit, kUndo));
        EXPECT_EQ(Shown(), states[state]);
        EXPECT_EQ(LineHeight(), lines[state]) << "the line follows the charted row";
        // The selector names the key the row reads, undone with it.
        EXPECT_EQ(probe->debugChanCombo()->GetString(1), state >= 2 ? "2 (TK7)" : "2 (TK1)");
    }
    EXPECT_FALSE(probe->Choose(kEdit, kUndo));
    EXPECT_EQ(MarkedRows(), "") << "undone to the board's table";
    EXPECT_FALSE(TitleStarred());
    for (int state = 1; state <= 4; ++state) {
        SCOPED_TRACE("redo to state " + std::to_string(state));
        ASSERT_TRUE(probe->Choose(kEdit, kRedo));
        EXPECT_EQ(Shown(), states[state]);
        EXPECT_EQ(LineHeight(), lines[state]);
    }
    EXPECT_FALSE(probe->Choose(kEdit, kRedo));
    EXPECT_EQ(MarkedRows(), "0 1 2");

    // A new edit after an undo leaves nothing to redo.
    ASSERT_TRUE(probe->Choose(kEdit, kUndo));
    Type(probe->rowBox(1), {"6", "66"});
    EXPECT_FALSE(probe->Choose(kEdit, kRedo));
}

TEST_F(TableEditsTest, RevertBringsBackTheBoardsTableAsOneUndoableStep)
{
    StartSession();
    EXPECT_FALSE(probe->Choose(kEdit, kRevert)) << "nothing differs from the board";
    Type(probe->rowBox(0), {"4", "40"});
    PickChoice(probe->rowChoice(2), 9);
    Type(probe->rowBox(2), {"9", "99"});
    const std::string edited = Shown();

    ASSERT_TRUE(probe->Choose(kEdit, kRevert));
    EXPECT_EQ(Shown(), "0/50 1/60 2/70");
    EXPECT_EQ(MarkedRows(), "");
    EXPECT_FALSE(TitleStarred());
    EXPECT_FALSE(probe->Choose(kEdit, kRevert));

    ASSERT_TRUE(probe->Choose(kEdit, kUndo));
    EXPECT_EQ(Shown(), edited);
    EXPECT_EQ(MarkedRows(), "0 2");
}
