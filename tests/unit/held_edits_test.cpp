// The operator's unapplied edits against the table a board sends again after its link came back.
#include "params/HeldEdits.h"

#include <gtest/gtest.h>

namespace {

// Gives HeldEdits a board's table, changes some of the displayed rows, and checks which values win
// when the board sends its table again. The fixture reports each row through BoardSent, which is
// the baseline that tells an edit from an untouched value. A test then changes the row arrays,
// passes them to Hold, and resends rows through TakeBoardValues, which can replace the values it
// is given and returns whether an edit that differs from the board's was kept.
struct Values {
    int32_t mapping;
    int32_t threshold;
};

class HeldEditsTest : public ::testing::Test {
protected:
    // The board sent its table for three channels; the rows show it.
    void SetUp() override
    {
        const Values board[] = {{0, 50}, {1, 60}, {2, 70}};
        for (int i = 0; i < 3; ++i) {
            edits.BoardSent(i, board[i].mapping, board[i].threshold);
            rowsMapping[i] = board[i].mapping;
            rowsThreshold[i] = board[i].threshold;
        }
    }

    // The board sends channel i again; the values the rows are to show.
    Values Resend(int i, Values sent, bool& differs)
    {
        // The call may overwrite the local copy in sent with held edits, so what is returned is
        // what the row should show, not necessarily what the board sent.
        differs = edits.TakeBoardValues(i, sent.mapping, sent.threshold);
        return sent;
    }

    HeldEdits edits;
    ChannelValues rowsMapping{};
    ChannelValues rowsThreshold{};
};

TEST_F(HeldEditsTest, EditsSurviveTheResentTableAndUneditedRowsTakeTheBoards)
{
    rowsThreshold[1] = 65; // edited
    rowsMapping[2] = 7;    // edited
    edits.Hold(3, rowsMapping, rowsThreshold);

    bool differs = false;
    Values shown = Resend(0, {0, 55}, differs);
    EXPECT_EQ(shown.threshold, 55) << "an unedited row follows the board";
    EXPECT_FALSE(differs);

    shown = Resend(1, {1, 60}, differs);
    EXPECT_EQ(shown.mapping, 1);
    EXPECT_EQ(shown.threshold, 65);
    EXPECT_TRUE(differs);

    // Mapping and threshold are judged separately: 7 is kept over 2, while 80 replaces the
    // unedited 70.
    shown = Resend(2, {2, 80}, differs);
    EXPECT_EQ(shown.mapping, 7) << "the edited mapping is kept";
    EXPECT_EQ(shown.threshold, 80) << "the unedited threshold of the same row follows the board";
    EXPECT_TRUE(differs);
}

TEST_F(HeldEditsTest, AnEditTheBoardAlreadyHasIsNotReportedAsKept)
{
    rowsThreshold[0] = 90;
    edits.Hold(3, rowsMapping, rowsThreshold);
    // Starts as true, so the check below fails unless the call reports false.
    bool differs = true;
    const Values shown = Resend(0, {0, 90}, differs);
    EXPECT_EQ(shown.threshold, 90);
    EXPECT_FALSE(differs);
}

TEST_F(HeldEditsTest, AKeptEditIsStillHeldAtTheNextLoss)
{
    rowsThreshold[1] = 65;
    edits.Hold(3, rowsMapping, rowsThreshold);
    bool differs = false;
    const Values shown = Resend(1, {1, 60}, differs);
    rowsThreshold[1] = shown.threshold; // the rows show the kept edit

    // The row shows 65 and the board has again sent 60, so this must still count as an edit. If
    // the kept 65 had become the baseline, the next resend would show 60.
    edits.Hold(3, rowsMapping, rowsThreshold);
    EXPECT_EQ(Resend(1, {1, 60}, differs).threshold, 65);
    EXPECT_TRUE(differs);
}

TEST_F(HeldEditsTest, WithoutAHoldOrAfterTheReleaseTheBoardsTableIsShown)
{
    rowsThreshold[1] = 65;
    bool differs = true;
    EXPECT_EQ(Resend(1, {1, 60}, differs).threshold, 60) << "no link was lost";
    EXPECT_FALSE(differs);

    edits.Hold(3, rowsMapping, rowsThreshold);
    edits.Release();
    EXPECT_FALSE(edits.Holding());
    EXPECT_EQ(Resend(1, {1, 60}, differs).threshold, 60);
    EXPECT_FALSE(differs);
}

TEST_F(HeldEditsTest, RowsTheBoardNeverFilledOrBeyondItsCountAreNotEdits)
{
    rowsThreshold[5] = 99; // never sent by the board
    rowsThreshold[2] = 99; // beyond the count held
    // A count of 2 covers rows 0 and 1 only, which leaves out both changed rows.
    edits.Hold(2, rowsMapping, rowsThreshold);
    bool differs = true;
    EXPECT_EQ(Resend(5, {5, 50}, differs).threshold, 50);
    EXPECT_FALSE(differs);
    EXPECT_EQ(Resend(2, {2, 70}, differs).threshold, 70);
    EXPECT_FALSE(differs);
    int32_t mapping = 3;
    int32_t threshold = 40;
    // kChannelRows is one past the last valid index, and the refused call must leave the values
    // passed in untouched.
    EXPECT_FALSE(edits.TakeBoardValues(kChannelRows, mapping, threshold)) << "an index outside the rows";
    EXPECT_EQ(threshold, 40);
}

TEST(ChannelListTest, NamesTheChannelsAsTheOperatorCountsThem)
{
    // Indexes start at 0 and the names at 1, so 0, 4 and 9 become 1, 5 and 10.
    EXPECT_EQ(ChannelList({}), "");
    EXPECT_EQ(ChannelList({1}), "2");
    EXPECT_EQ(ChannelList({0, 4, 9}), "1, 5, 10");
}

} // namespace
