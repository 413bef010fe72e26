#include "params/WriteVerify.h"

#include <algorithm>

namespace {

WriteVerifyResult Compared(const BoardTable& written, const BoardTable& board)
{
    WriteVerifyResult result;
    result.board = board;
    result.firstDifference = FirstDifferingChannel(written, board);
    result.outcome = result.firstDifference < 0 ? WriteVerifyOutcome::Verified : WriteVerifyOutcome::Differs;
    return result;
}

WriteVerifyResult Outcome(WriteVerifyOutcome outcome)
{
    WriteVerifyResult result;
    result.outcome = outcome;
    return result;
}

} // namespace

WriteVerifyResult WriteForVerify(SessionLink& link, const BoardTable& table, const SessionLink::WriteTaken& taken)
{
    // As the stop button ends a session; a board that cannot be told to leave is tried by the write.
    link.Stop();
    link.Leave();
    // As an apply writes, except that the board stays entered for the read-back: a port opened
    // again would purge parameter frames the board has not read yet.
    if (!link.Enter()) {
        link.Close();
        return Outcome(WriteVerifyOutcome::WriteFailed);
    }
    if (!link.WriteTable(table, taken)) {
        link.Leave();
        return Outcome(WriteVerifyOutcome::WriteFailed);
    }
    return Outcome(WriteVerifyOutcome::Written);
}

WriteVerifyResult ReadBackAndResume(SessionLink& link, const BoardTable& written)
{
    BoardTable board;
    const TableRead read = link.ReadTable(board);
    if (read == TableRead::NoCount || read == TableRead::NoParameters) {
        link.Leave();
        return Outcome(WriteVerifyOutcome::Lost);
    }
    if (!link.Resume()) {
        link.Close();
        return Outcome(WriteVerifyOutcome::Lost);
    }
    if (read == TableRead::Streamed)
        return Outcome(WriteVerifyOutcome::ReadLater);
    // The write does not move the streamed channel; a board that moved it anyway is moved back.
    if (written.current > 0 && board.current != written.current && link.SelectChannel(written.current))
        board.current = written.current;
    return Compared(written, board);
}

int FirstDifferingChannel(const BoardTable& written, const BoardTable& board)
{
    const int count = std::clamp<int>(written.count, 0, kChannelRows);
    for (int i = 0; i < count; ++i) {
        if (i >= board.count || written.mapping[i] != board.mapping[i] || written.threshold[i] != board.threshold[i])
            return i;
    }
    return -1;
}

void StreamedReadBack::TakeCount(int count)
{
    m_board.count = static_cast<int8_t>(std::clamp(count, 0, kChannelRows));
    m_countKnown = true;
}

void StreamedReadBack::TakeChannel(int index, int32_t mapping, int32_t threshold)
{
    if (index < 0 || index >= kChannelRows)
        return;
    m_board.mapping[index] = mapping;
    m_board.threshold[index] = threshold;
    m_channelKnown[index] = true;
}

bool StreamedReadBack::Complete() const
{
    return m_countKnown && std::all_of(m_channelKnown.begin(), m_channelKnown.begin() + m_board.count,
                                       [](bool known) { return known; });
}

WriteVerifyResult StreamedReadBack::Result() const
{
    BoardTable board = m_board;
    board.current = m_written.current;
    return Compared(m_written, board);
}
