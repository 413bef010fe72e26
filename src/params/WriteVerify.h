#pragma once
// Writing the table in the middle of a session and reading it back, on the session's own link. The
// work comes in two steps, each holding the caller no longer than an apply or a session start does:
// the stream stopped and the board left as a stop does, then entered and written as an apply does;
// then, still entered, its table read and compared, and the stream resumed on the same channel
// with its time running on, so that the pause shows as a break in the history.
#include "debug/SessionLink.h"

enum class WriteVerifyOutcome {
    Written,      // first step done: the board has been given the table and is still entered
    WriteFailed,  // the board could not be entered or written (reported); the link is released
    Lost,         // the board could not be read or streamed again; the link is released
    Verified,     // the board holds what was written; the stream goes on
    Differs,      // the board holds something else (firstDifference); the stream goes on
    ReadLater,    // the board sends its table as frames once streaming: StreamedReadBack compares them
};

struct WriteVerifyResult {
    WriteVerifyOutcome outcome = WriteVerifyOutcome::Lost;
    BoardTable board;          // what the board answered (Verified, Differs)
    int firstDifference = -1;  // 0-based channel (Differs)
};

// The stream stopped and the board left; entered again and the table written as an apply writes it.
WriteVerifyResult WriteForVerify(SessionLink& link, const BoardTable& table, const SessionLink::WriteTaken& taken);
// After Written: the board read and compared with written; the stream resumed on written's current
// channel (the board is switched back to it when it streams another).
WriteVerifyResult ReadBackAndResume(SessionLink& link, const BoardTable& written);

// The first channel (0-based) of written that board holds differently, -1 when it holds them all;
// a board with fewer channels differs at its count. The board's channels beyond written's are not
// looked at.
int FirstDifferingChannel(const BoardTable& written, const BoardTable& board);

// The table a streaming board sends, gathered until the count and every channel below it have come.
class StreamedReadBack {
public:
    explicit StreamedReadBack(const BoardTable& written) : m_written(written) {}

    void TakeCount(int count);
    void TakeChannel(int index, int32_t mapping, int32_t threshold);
    bool Complete() const;
    const BoardTable& Written() const { return m_written; }
    // Verified or Differs, once complete.
    WriteVerifyResult Result() const;

private:
    BoardTable m_written;
    BoardTable m_board;
    bool m_countKnown = false;
    std::array<bool, kChannelRows> m_channelKnown{};
};
