/*
 * Turns before-and-after snapshots of the channel rows into steps of changed values and moves
 * those steps between two stacks. Record adds to the done stack, or folds an edit into its newest
 * step while the merge key stays the same, and empties the undone stack. Undo and Redo take the
 * newest step of one stack, write its values into the caller's rows and push it onto the other.
 */
#include "params/EditHistory.h"

#include <algorithm>

EditHistory::Step EditHistory::Difference(const TableRows& before, const TableRows& after)
{
    Step step;
    if (before.count != after.count)
        step.push_back({Field::Count, 0, before.count, after.count});
    // Every row is compared, not only those below count, so an edit in a row not in use is
    // recorded too.
    for (int i = 0; i < kChannelTableSize; ++i) {
        if (before.mapping[i] != after.mapping[i])
            step.push_back({Field::Mapping, i, before.mapping[i], after.mapping[i]});
        if (before.threshold[i] != after.threshold[i])
            step.push_back({Field::Threshold, i, before.threshold[i], after.threshold[i]});
    }
    return step;
}

// Keeps the earliest before and the latest after of each cell: 60 to 6, then 6 to 65, becomes 60
// to 65.
void EditHistory::Merge(Step& into, const Step& later)
{
    for (const Change& change : later) {
        auto same = std::find_if(into.begin(), into.end(), [&](const Change& earlier) {
            return earlier.field == change.field && earlier.row == change.row;
        });
        if (same == into.end())
            into.push_back(change);
        else
            same->after = change.after;
    }
    // Typed back to where it started: that part of the step is no change.
    into.erase(std::remove_if(into.begin(), into.end(), [](const Change& c) { return c.before == c.after; }),
               into.end());
}

void EditHistory::Put(TableRows& rows, const Change& change, bool after)
{
    const int value = after ? change.after : change.before;
    switch (change.field) {
    case Field::Count:
        rows.count = value;
        break;
    case Field::Mapping:
        rows.mapping[change.row] = value;
        break;
    case Field::Threshold:
        rows.threshold[change.row] = value;
        break;
    }
}

void EditHistory::Record(const TableRows& before, const TableRows& after, int mergeKey)
{
    const Step step = Difference(before, after);
    // Returns before anything is cleared, so an edit that changed nothing keeps the redo steps and
    // the open key.
    if (step.empty())
        return;
    m_undone.clear();
    if (mergeKey != kNoMerge && mergeKey == m_openKey && !m_done.empty()) {
        Merge(m_done.back(), step);
        // The typing cancelled itself out. The key is closed as well, or the next keystroke would
        // merge into the older step that is now last.
        if (m_done.back().empty()) {
            m_done.pop_back();
            m_openKey = kNoMerge;
        }
        return;
    }
    m_done.push_back(step);
    if (m_done.size() > kMaxSteps)
        m_done.pop_front();
    m_openKey = mergeKey;
}

bool EditHistory::Undo(TableRows& rows)
{
    if (m_done.empty())
        return false;
    Step step = std::move(m_done.back());
    m_done.pop_back();
    for (auto change = step.rbegin(); change != step.rend(); ++change)
        Put(rows, *change, false);
    m_undone.push_back(std::move(step));
    // Closes the merge key, so typing on in the same box starts a new step instead of joining the
    // one now last.
    Seal();
    return true;
}

bool EditHistory::Redo(TableRows& rows)
{
    if (m_undone.empty())
        return false;
    Step step = std::move(m_undone.back());
    m_undone.pop_back();
    for (const Change& change : step)
        Put(rows, change, true);
    m_done.push_back(std::move(step));
    Seal();
    return true;
}
