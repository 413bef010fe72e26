#pragma once
// The operator's edits in the channel rows that the board has not been given, held while a lost link
// is waited for, so that the table the board sends when it is back does not wipe them out.
#include "debug/TouchController.h"

#include <array>
#include <string>
#include <vector>

class HeldEdits {
public:
    // The board sent this channel's values: what the rows are compared with when the link is lost.
    void BoardSent(int index, int32_t mapping, int32_t threshold);
    // The link is lost, or the board is about to be asked again: the rows' values that differ from
    // the board's last ones are held (an edit kept over a resent table still differs, so it stays).
    void Hold(int count, const ChannelValues& mapping, const ChannelValues& threshold);
    // The held edits are given up (the session ended by the operator, a fresh start).
    void Release();
    bool Holding() const { return m_holding; }

    // The board sends a channel's values again: they are noted as the board's, and a held edit
    // takes their place. True when that edit differs from what the board sent.
    bool TakeBoardValues(int index, int32_t& mapping, int32_t& threshold);
    // The channels (0-based, in order) whose edits differ from what the board sent since the hold.
    std::vector<int> KeptChannels() const;
    // The board came back with this many channels: the held edits of the channels it no longer has
    // are given up, and returned (0-based, in order) so that the operator can be told.
    std::vector<int> DropBeyond(int count);

private:
    struct Edit {
        bool mappingHeld = false;
        bool thresholdHeld = false;
        int32_t mapping = 0;
        int32_t threshold = 0;
    };

    bool m_holding = false;
    std::array<Edit, kChannelRows> m_edits{};
    ChannelValues m_boardMapping{};
    ChannelValues m_boardThreshold{};
    std::array<bool, kChannelRows> m_boardKnown{};
    std::array<bool, kChannelRows> m_kept{};
};

// "2, 5": the channels (1-based) for the status line.
std::string ChannelList(const std::vector<int>& indices);
