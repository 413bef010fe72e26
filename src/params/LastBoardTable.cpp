/*
 * Remembers, row by row, what the board last sent or took, and compares given rows with it. A
 * row's values count only once it is marked known, so a partly read table neither marks nor
 * restores the rest. Counts are stored as given and clamped only where they bound a row index.
 */
#include "params/LastBoardTable.h"

#include <algorithm>

namespace {

int UsedRows(int count)
{
    return std::clamp(count, 0, kChannelRows);
}

} // namespace

void LastBoardTable::TakeCount(int count)
{
    m_countKnown = true;
    m_count = count;
}

void LastBoardTable::TakeRow(int row, int32_t mapping, int32_t threshold)
{
    if (row < 0 || row >= kChannelRows)
        return;
    m_mapping[row] = mapping;
    m_threshold[row] = threshold;
    m_known[row] = true;
}

void LastBoardTable::TakeWritten(const TableRows& rows)
{
    // Rows past the count keep what was known of them before.
    TakeCount(rows.count);
    for (int i = 0; i < UsedRows(rows.count); ++i)
        TakeRow(i, rows.mapping[i], rows.threshold[i]);
}

LastBoardTable::RowMarks LastBoardTable::Compare(const TableRows& rows, int row) const
{
    if (row < 0 || row >= UsedRows(rows.count) || !m_known[row])
        return {};
    return {rows.mapping[row] != m_mapping[row], rows.threshold[row] != m_threshold[row]};
}

bool LastBoardTable::AnyDiffers(const TableRows& rows) const
{
    // Until a count has been taken, only the rows can differ.
    if (m_countKnown && rows.count != m_count)
        return true;
    for (int i = 0; i < UsedRows(rows.count); ++i) {
        if (Compare(rows, i).Any())
            return true;
    }
    return false;
}

bool LastBoardTable::Restore(TableRows& rows) const
{
    if (!m_countKnown && std::none_of(m_known.begin(), m_known.end(), [](bool known) { return known; }))
        return false;
    if (m_countKnown)
        rows.count = m_count;
    // Known rows past the restored count get their values back too.
    for (int i = 0; i < kChannelRows; ++i) {
        if (m_known[i]) {
            rows.mapping[i] = m_mapping[i];
            rows.threshold[i] = m_threshold[i];
        }
    }
    return true;
}
