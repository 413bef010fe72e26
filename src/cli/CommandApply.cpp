// apply: the user's table into the board, checked before anything is sent.
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/Connection.h"
#include "cli/TableFormat.h"
#include "params/WriteVerify.h"

namespace {

// Reads the table back after a write and prints it before comparing, so the user sees what the
// board holds even when it differs. A reader that closed the pipe counts as Ok in PrintText, so
// the comparison still runs then.
ExitCode Verify(Board& board, const BoardTable& written, const CliOptions& options, Reporter& reporter)
{
    BoardTable readBack;
    const ExitCode read = board.ReadTable(readBack);
    if (read != ExitCode::Ok)
        return read;
    const ExitCode printed = PrintText(options.json ? FormatTableJson(readBack) : FormatTableText(readBack), reporter);
    if (printed != ExitCode::Ok)
        return printed;
    // Zero-based index of the first mismatch; negative means the two tables agree.
    const int differs = FirstDifferingChannel(written, readBack);
    if (differs < 0)
        return ExitCode::Ok;
    // An index past the end of the read-back has no entry to show, so the counts are reported
    // instead: index 10 with 10 channels read back takes this branch.
    if (differs >= readBack.count) {
        return reporter.Fail(ExitCode::Device, "the board reads back " + std::to_string(readBack.count) +
                                                   " channels; " + std::to_string(written.count) + " were written");
    }
    // Messages count channels from 1, so index 3 is reported as channel 4.
    return reporter.Fail(ExitCode::Device, "channel " + std::to_string(differs + 1) + " reads back as TK" +
                                               std::to_string(readBack.mapping[differs]) + " " +
                                               std::to_string(readBack.threshold[differs]) + ", written TK" +
                                               std::to_string(written.mapping[differs]) + " " +
                                               std::to_string(written.threshold[differs]));
}

// A header is the firmware's whole table: it goes only to a board with as many channels.
ExitCode CheckHeaderFitsBoard(Board& board, const BoardTable& header, Reporter& reporter)
{
    BoardTable boardTable;
    const ExitCode read = board.ReadTable(boardTable);
    // One return serves two cases: a failed read passes on its own code, and equal counts return
    // the Ok that the read gave.
    if (read != ExitCode::Ok || boardTable.count == header.count)
        return read;
    const auto channels = [](int count) { return std::to_string(count) + (count == 1 ? " channel" : " channels"); };
    return reporter.Fail(ExitCode::Usage,
                         "the header has " + channels(header.count) + "; the board has " + channels(boardTable.count));
}

} // namespace

ExitCode RunApply(const CliOptions& options, Reporter& reporter)
{
    BoardTable table;
    const ExitCode given = UserTable(options, reporter, table);
    if (given != ExitCode::Ok)
        return given;
    // The board is not touched at all when the table holds a value it cannot take.
    const ExitCode usable = RefuseUnusableTable(TableUse::Apply, table, ExitCode::Usage, reporter);
    if (usable != ExitCode::Ok)
        return usable;
    const std::unique_ptr<Connection> connection = Connection::Open(options.link, reporter);
    if (!connection)
        return ExitCode::Device;
    // Only a header has its channel count compared here, and this must come before ApplyTable,
    // while the board is still unchanged.
    if (!options.headerFile.empty()) {
        const ExitCode fits = CheckHeaderFitsBoard(connection->Target(), table, reporter);
        if (fits != ExitCode::Ok)
            return fits;
    }
    const ExitCode applied = connection->Target().ApplyTable(table);
    // Without verify, a successful write ends here and prints no table.
    if (applied != ExitCode::Ok || !options.verify)
        return applied;
    return Verify(connection->Target(), table, options, reporter);
}
