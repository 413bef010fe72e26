/*
 * Keeps each channel's last board values beside the operator's edits, so that edits not yet
 * written survive a resent table. BoardSent fills the board's side, Hold stores the row values
 * that differ from it, and TakeBoardValues puts those over what the board sends next. Mapping and
 * threshold are held separately, so the unedited one of a pair follows the board.
 */
#include "params/HeldEdits.h"

#include <algorithm>

namespace {

bool InRows(int index)
{
    return index >= 0 && index < kChannelRows;
}

} // namespace

void HeldEdits::BoardSent(int index, int32_t mapping, int32_t threshold)
{
    if (!InRows(index))
        return;
    m_boardMapping[index] = mapping;
    m_boardThreshold[index] = threshold;
    m_boardKnown[index] = true;
}

void HeldEdits::Hold(int count, const ChannelValues& mapping, const ChannelValues& threshold)
{
    m_holding = true;
    m_edits = {};
    m_kept = {};
    for (int i = 0; i < kChannelRows; ++i) {
        // A row the board never filled cannot have been edited: it was never enabled.
        if (i >= count || !m_boardKnown[i])
            continue;
        Edit& edit = m_edits[i];
        if (mapping[i] != m_boardMapping[i]) {
            edit.mappingHeld = true;
            edit.mapping = mapping[i];
        }
        if (threshold[i] != m_boardThreshold[i]) {
            edit.thresholdHeld = true;
            edit.threshold = threshold[i];
        }
    }
}

// Replacing the whole object also forgets the board's values, so a later Hold finds nothing until
// BoardSent has run again.
void HeldEdits::Release()
{
    *this = HeldEdits();
}

bool HeldEdits::TakeBoardValues(int index, int32_t& mapping, int32_t& threshold)
{
    if (!InRows(index))
        return false;
    // Noted before the edit overwrites the arguments; otherwise the edit would pass for the
    // board's value and the next Hold would miss it.
    BoardSent(index, mapping, threshold);
    if (!m_holding)
        return false;
    const Edit& edit = m_edits[index];
    bool differs = false;
    if (edit.mappingHeld) {
        differs |= edit.mapping != mapping;
        mapping = edit.mapping;
    }
    if (edit.thresholdHeld) {
        differs |= edit.threshold != threshold;
        threshold = edit.threshold;
    }
    // A held threshold of 50 against a sent 40 marks the row; a later 50 clears it.
    m_kept[index] = differs;
    return differs;
}

std::vector<int> HeldEdits::KeptChannels() const
{
    std::vector<int> kept;
    for (int i = 0; i < kChannelRows; ++i) {
        if (m_kept[i])
            kept.push_back(i);
    }
    return kept;
}

std::vector<int> HeldEdits::DropBeyond(int count)
{
    std::vector<int> dropped;
    if (!m_holding)
        return dropped;
    // A negative count is taken as 0, which gives up the edits of all rows.
    for (int i = std::max(count, 0); i < kChannelRows; ++i) {
        if (m_edits[i].mappingHeld || m_edits[i].thresholdHeld)
            dropped.push_back(i);
        m_edits[i] = {};
        m_kept[i] = false;
    }
    return dropped;
}

std::string ChannelList(const std::vector<int>& indices)
{
    std::string text;
    for (int index : indices)
        text += (text.empty() ? "" : ", ") + std::to_string(index + 1);
    return text;
}
