/*
 * Fits a channel table to the count a board reports and builds the full table to be written.
 * WholeBoardTable ties the steps together: read the board, compare the counts, lay the given
 * channels on top, then check the result.
 */
#include "cli/BoardChannels.h"

#include "cli/CommandTable.h"
#include "debug/TouchController.h"

#include <algorithm>
#include <string>

int8_t ChannelsInTable(int reported)
{
    // With 10 rows, a report of 12 gives 10 and -1 gives 0, so the count stays a valid bound for
    // the rows.
    return static_cast<int8_t>(std::clamp(reported, 0, kChannelRows));
}

void WarnIfCapped(int reported, Reporter& reporter)
{
    if (reported > kChannelRows) {
        reporter.Warn("the board reports " + std::to_string(reported) + " channels; only the first " +
                      std::to_string(kChannelRows) + " are used");
    }
}

ExitCode CheckTableFitsBoard(int tableCount, int boardCount, Reporter& reporter)
{
    if (tableCount <= boardCount)
        return ExitCode::Ok;
    const std::string channels = tableCount == 1 ? " channel" : " channels";
    return reporter.Fail(ExitCode::Usage, "the table has " + std::to_string(tableCount) + channels +
                                              "; the board has " + std::to_string(boardCount));
}

ExitCode WholeBoardTable(const BoardTable& given, const std::function<ExitCode(BoardTable&)>& readBoard,
                         Reporter& reporter, BoardTable& whole)
{
    BoardTable board;
    const ExitCode read = readBoard(board);
    if (read != ExitCode::Ok)
        return read;
    const ExitCode fits = CheckTableFitsBoard(given.count, board.count, reporter);
    if (fits != ExitCode::Ok)
        return fits;
    // whole stays untouched when the read or the count check fails. With 2 given channels on a
    // board of 4, rows 2 and 3 keep the board's values.
    whole = board;
    for (int i = 0; i < given.count; ++i) {
        whole.mapping[i] = given.mapping[i];
        whole.threshold[i] = given.threshold[i];
    }
    // The given channels were checked before the board was asked; this finds the board's own.
    return RefuseUnusableTable(TableUse::Apply, whole, ExitCode::Device, reporter);
}
