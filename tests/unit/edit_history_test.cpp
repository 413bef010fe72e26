// Undo and redo of the channel rows' edits, and the table last read from or written to the board.
#include "params/EditHistory.h"
#include "params/LastBoardTable.h"

#include <gtest/gtest.h>

namespace {

// Drives EditHistory and LastBoardTable with small tables built by hand and compares the results
// by value. The history tests give Record the table before and after an edit, keep the current
// table in a local variable, and let Undo and Redo change that variable in place. A key as third
// argument marks typing in one box, and successive records with the same key are expected to merge
// into one step. The board tests fill a LastBoardTable through TakeCount and TakeRow, then compare
// tables with it or restore from it.
TableRows Rows(int count, std::initializer_list<std::pair<int, int>> rows)
{
    TableRows table;
    table.count = count;
    int i = 0;
    // The index is not checked against the size of the arrays, so a caller must not list more rows
    // than the table holds. The count is passed separately and need not match the rows listed.
    for (const auto& [mapping, threshold] : rows) {
        table.mapping[i] = mapping;
        table.threshold[i] = threshold;
        ++i;
    }
    return table;
}

bool Same(const TableRows& a, const TableRows& b)
{
    // The arrays are compared whole, past count as well, so a value left behind in an unused row
    // makes two tables differ.
    return a.count == b.count && a.mapping == b.mapping && a.threshold == b.threshold;
}

// Works on its own copy, so the caller's table stays unchanged and can serve as the state before
// the edit.
TableRows WithThreshold(TableRows rows, int row, int threshold)
{
    rows.threshold[row] = threshold;
    return rows;
}

TableRows WithMapping(TableRows rows, int row, int mapping)
{
    rows.mapping[row] = mapping;
    return rows;
}

// The tests need these two keys only to differ, so that typing in one box is not merged with
// typing in the other.
constexpr int kTypingRow0 = 0;
constexpr int kTypingRow1 = 1;

} // namespace

TEST(EditHistory, UndoAndRedoWalkBackAndForthThroughSteps)
{
    EditHistory history;
    const TableRows start = Rows(3, {{0, 50}, {1, 50}, {2, 50}});
    const TableRows mapped = WithMapping(start, 1, 7);
    // Several rows at once (an adoption, a whole table) are one step.
    TableRows adopted = WithThreshold(mapped, 0, 80);
    // The second step now changes rows 0 and 2 together, from 50 to 80 and from 50 to 90, and a
    // single Undo has to take back both.
    adopted.threshold[2] = 90;
    history.Record(start, mapped);
    history.Record(mapped, adopted);

    TableRows rows = adopted;
    ASSERT_TRUE(history.Undo(rows));
    EXPECT_TRUE(Same(rows, mapped));
    ASSERT_TRUE(history.Undo(rows));
    EXPECT_TRUE(Same(rows, start));
    // With nothing left to undo, the call must return false and also leave the table as it is.
    EXPECT_FALSE(history.Undo(rows));
    EXPECT_TRUE(Same(rows, start));

    ASSERT_TRUE(history.Redo(rows));
    EXPECT_TRUE(Same(rows, mapped));
    ASSERT_TRUE(history.Redo(rows));
    EXPECT_TRUE(Same(rows, adopted));
    EXPECT_FALSE(history.Redo(rows));
}

TEST(EditHistory, ANewEditAfterAnUndoDropsWhatCouldBeRedone)
{
    EditHistory history;
    const TableRows start = Rows(2, {{0, 50}, {1, 50}});
    history.Record(start, WithThreshold(start, 0, 60));
    TableRows rows = WithThreshold(start, 0, 60);
    ASSERT_TRUE(history.Undo(rows));
    // The undo has put row 0 back to 50, so this edit leads away from the step to 60, which must
    // no longer be reachable by Redo.
    history.Record(rows, WithMapping(rows, 1, 4));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_TRUE(history.CanUndo());
}

TEST(EditHistory, NoChangeIsNoStep)
{
    EditHistory history;
    const TableRows start = Rows(2, {{0, 50}, {1, 50}});
    history.Record(start, start);
    // A typing key must not turn an unchanged table into a step either.
    history.Record(start, start, kTypingRow0);
    EXPECT_FALSE(history.CanUndo());
}

TEST(EditHistory, KeystrokesInOneBoxAreOneStepUntilSomethingElseHappens)
{
    EditHistory history;
    const TableRows start = Rows(2, {{0, 50}, {1, 50}});
    // "50" cleared and "65" typed: four texts, one step.
    const int typed[] = {5, 0, 6, 65};
    TableRows rows = start;
    // The records run 50 to 5, 5 to 0, 0 to 6 and 6 to 65. Merged, they must remember the 50 from
    // before the first one, not the 6 from before the last.
    for (int value : typed) {
        const TableRows next = WithThreshold(rows, 0, value);
        history.Record(rows, next, kTypingRow0);
        rows = next;
    }
    // Another box's typing is a step of its own.
    const TableRows other = WithThreshold(rows, 1, 70);
    history.Record(rows, other, kTypingRow1);
    rows = other;
    // Back in the first box, after the other: a new step again.
    const TableRows again = WithThreshold(rows, 0, 66);
    history.Record(rows, again, kTypingRow0);
    rows = again;

    // Three undos cover all six records: row 0 goes from 66 to 65, row 1 from 70 to 50, then row 0
    // from 65 to 50.
    ASSERT_TRUE(history.Undo(rows));
    EXPECT_EQ(rows.threshold[0], 65);
    ASSERT_TRUE(history.Undo(rows));
    EXPECT_EQ(rows.threshold[1], 50);
    ASSERT_TRUE(history.Undo(rows));
    EXPECT_TRUE(Same(rows, start));
    EXPECT_FALSE(history.CanUndo());
}

TEST(EditHistory, TypingAfterAnUndoRedoOrASealStartsANewStep)
{
    // Undo followed by redo brings the table back to 60, the same state as after Seal, so the rest
    // of the test fits both cases.
    for (const bool byUndo : {true, false}) {
        SCOPED_TRACE(byUndo ? "undo and redo" : "seal");
        EditHistory history;
        const TableRows start = Rows(1, {{0, 50}});
        TableRows rows = WithThreshold(start, 0, 60);
        history.Record(start, rows, kTypingRow0);
        if (byUndo) {
            ASSERT_TRUE(history.Undo(rows));
            ASSERT_TRUE(history.Redo(rows));
        } else {
            history.Seal();
        }
        const TableRows next = WithThreshold(rows, 0, 61);
        history.Record(rows, next, kTypingRow0);
        rows = next;
        ASSERT_TRUE(history.Undo(rows));
        // Had the second record merged with the first despite the shared key, this undo would give
        // 50.
        EXPECT_EQ(rows.threshold[0], 60);
    }
}

TEST(EditHistory, TypingBackToTheStartLeavesNoStep)
{
    EditHistory history;
    const TableRows start = Rows(1, {{0, 50}});
    history.Record(start, WithThreshold(start, 0, 5), kTypingRow0);
    // The merged typing goes from 50 to 5 and back to 50. Its two ends are equal, so keeping it
    // would leave an undo that changes nothing.
    history.Record(WithThreshold(start, 0, 5), start, kTypingRow0);
    EXPECT_FALSE(history.CanUndo());
}

TEST(EditHistory, UndoLeavesValuesThatCameInSinceAlone)
{
    EditHistory history;
    const TableRows start = Rows(2, {{0, 50}, {1, 50}});
    history.Record(start, WithThreshold(start, 0, 70));
    // The board's table arrives: row 1's threshold changes outside the history.
    TableRows rows = WithThreshold(WithThreshold(start, 0, 70), 1, 99);
    // Only row 0 changed in the recorded step, so only that value may be put back. Restoring the
    // whole earlier table would turn the 99 in row 1 into 50.
    ASSERT_TRUE(history.Undo(rows));
    EXPECT_EQ(rows.threshold[0], 50);
    EXPECT_EQ(rows.threshold[1], 99);
}

TEST(EditHistory, AWholeTableWithAnotherCountIsOneStep)
{
    EditHistory history;
    const TableRows start = Rows(2, {{0, 50}, {1, 50}});
    const TableRows loaded = Rows(4, {{3, 40}, {2, 41}, {1, 42}, {0, 43}});
    history.Record(start, loaded);
    TableRows rows = loaded;
    // The count must go back from 4 to 2, and rows 2 and 3 must return to their earlier contents
    // too, because Same looks past the count.
    ASSERT_TRUE(history.Undo(rows));
    EXPECT_TRUE(Same(rows, start));
    ASSERT_TRUE(history.Redo(rows));
    EXPECT_TRUE(Same(rows, loaded));
}

TEST(EditHistory, TheOldestStepsAreGivenUpBeyondTheLimit)
{
    EditHistory history;
    TableRows rows = Rows(1, {{0, 0}});
    const TableRows first = rows;
    // Records one step more than the limit, with row 0 rising by one each time, so the step from 0
    // to 1 is the one given up.
    for (size_t i = 1; i <= EditHistory::kMaxSteps + 1; ++i) {
        const TableRows next = WithThreshold(rows, 0, static_cast<int>(i));
        history.Record(rows, next);
        rows = next;
    }
    size_t undone = 0;
    while (history.Undo(rows))
        ++undone;
    EXPECT_EQ(undone, EditHistory::kMaxSteps);
    // The oldest step still held goes from 1 to 2, so undoing everything ends at 1 and the
    // starting 0 is out of reach.
    EXPECT_EQ(rows.threshold[0], 1);
    EXPECT_FALSE(Same(rows, first));
}

TEST(LastBoardTable, MarksTheValuesThatDifferFromTheBoardsInUsedRowsOnly)
{
    LastBoardTable board;
    board.TakeCount(2);
    board.TakeRow(0, 0, 50);
    board.TakeRow(1, 1, 60);
    TableRows rows = Rows(2, {{0, 50}, {1, 60}});
    EXPECT_FALSE(board.AnyDiffers(rows));

    struct Case {
        const char* name;
        TableRows rows;
        int row;
        bool mapping, threshold, any;
    };
    // The board holds 0/50 and 1/60. In the last case the count of 3 against 2 is a difference by
    // itself, yet row 2 gets no mark because the board's table does not use it.
    const Case cases[] = {
        {"threshold", WithThreshold(rows, 1, 61), 1, false, true, true},
        {"mapping", WithMapping(rows, 0, 5), 0, true, false, true},
        {"both", WithMapping(WithThreshold(rows, 0, 40), 0, 5), 0, true, true, true},
        {"unused row", WithThreshold(rows, 3, 99), 3, false, false, false},
        {"other count", Rows(3, {{0, 50}, {1, 60}, {2, 50}}), 2, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LastBoardTable::RowMarks marks = board.Compare(c.rows, c.row);
        EXPECT_EQ(marks.mapping, c.mapping);
        EXPECT_EQ(marks.threshold, c.threshold);
        EXPECT_EQ(board.AnyDiffers(c.rows), c.any);
    }
}

TEST(LastBoardTable, AWriteBecomesTheBoardsTableAndRestoreBringsItBack)
{
    LastBoardTable board;
    TableRows rows = Rows(2, {{0, 50}, {1, 60}});
    EXPECT_FALSE(board.Restore(rows));  // nothing from the board yet
    board.TakeCount(2);
    board.TakeRow(0, 0, 50);
    board.TakeRow(1, 1, 60);

    const TableRows written = WithThreshold(rows, 1, 75);
    // The board's threshold in row 1 becomes 75, so the rows with 60, which matched until now,
    // count as different.
    board.TakeWritten(written);
    EXPECT_FALSE(board.AnyDiffers(written));
    EXPECT_TRUE(board.AnyDiffers(rows));

    // The count and the values checked below all differ from the board's, so they can only be
    // right if Restore replaced them. The 75 shows that it uses the written table, not the one
    // read earlier.
    TableRows edited = Rows(3, {{4, 44}, {5, 45}, {6, 46}});
    ASSERT_TRUE(board.Restore(edited));
    EXPECT_EQ(edited.count, 2);
    EXPECT_EQ(edited.mapping[0], 0);
    EXPECT_EQ(edited.threshold[1], 75);
    EXPECT_FALSE(board.AnyDiffers(edited));
}
