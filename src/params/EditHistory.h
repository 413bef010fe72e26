#pragma once
// Undo and redo of the operator's edits of the channel rows. A step keeps only the values it
// changed, so undoing it leaves alone what came in since from elsewhere (a table read from the
// board, another row's edit). Typing into one box is one step until something else happens.
#include "params/TableRows.h"

#include <deque>
#include <vector>

class EditHistory {
public:
    // Older steps are given up beyond this many.
    static constexpr size_t kMaxSteps = 500;
    // A step that merges with nothing.
    static constexpr int kNoMerge = -1;

    // The rows went from before to after as one step. A step with the same merge key as the last
    // one, with nothing in between, joins it (the keystrokes of one box). Nothing changed: no step.
    void Record(const TableRows& before, const TableRows& after, int mergeKey = kNoMerge);
    // Puts the last step's earlier values into rows; false when there is nothing to undo.
    bool Undo(TableRows& rows);
    // Puts the last undone step's values back; false when there is nothing to redo.
    bool Redo(TableRows& rows);
    bool CanUndo() const { return !m_done.empty(); }
    bool CanRedo() const { return !m_undone.empty(); }
    // The next step stands on its own, whatever its merge key.
    void Seal() { m_openKey = kNoMerge; }

private:
    enum class Field { Count, Mapping, Threshold };
    struct Change {
        Field field;
        int row;  // unused for the count
        int before;
        int after;
    };
    using Step = std::vector<Change>;

    static Step Difference(const TableRows& before, const TableRows& after);
    static void Merge(Step& into, const Step& later);
    static void Put(TableRows& rows, const Change& change, bool after);

    std::deque<Step> m_done;
    std::vector<Step> m_undone;
    int m_openKey = kNoMerge;
};
