#pragma once
// The table last read from or written to the board: the rows are compared with it to mark the
// edits not yet written, and are returned to it on the operator's word.
#include "params/TableRows.h"

#include <array>

class LastBoardTable {
public:
    // The board sent, or took, this many channels / this row's values.
    void TakeCount(int count);
    void TakeRow(int row, int32_t mapping, int32_t threshold);
    // The board took these rows whole (a write): the first rows.count rows and the count.
    void TakeWritten(const TableRows& rows);

    struct RowMarks {
        bool mapping = false;
        bool threshold = false;
        bool Any() const { return mapping || threshold; }
    };
    // Which of a used row's values differ from the board's; none for a row the board never filled.
    RowMarks Compare(const TableRows& rows, int row) const;
    // Something in the rows is not what the board holds.
    bool AnyDiffers(const TableRows& rows) const;
    // The count and the rows the board filled get the board's values back; false when the board
    // has sent nothing yet.
    bool Restore(TableRows& rows) const;

private:
    bool m_countKnown = false;
    int m_count = 0;
    ChannelValues m_mapping{};
    ChannelValues m_threshold{};
    std::array<bool, kChannelRows> m_known{};
};
