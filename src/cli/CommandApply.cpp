// apply: the user's table into the board, checked before anything is sent.
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/Connection.h"
#include "cli/TableFormat.h"

namespace {

// The first written channel the board reads back differently, or -1.
int FirstDifference(const BoardTable& written, const BoardTable& readBack)
{
    for (int i = 0; i < written.count; ++i) {
        if (i >= readBack.count || written.mapping[i] != readBack.mapping[i] ||
            written.threshold[i] != readBack.threshold[i]) {
            return i;
        }
    }
    return -1;
}

ExitCode Verify(Board& board, const BoardTable& written, const CliOptions& options, Reporter& reporter)
{
    BoardTable readBack;
    const ExitCode read = board.ReadTable(readBack);
    if (read != ExitCode::Ok)
        return read;
    const ExitCode printed = PrintText(options.json ? FormatTableJson(readBack) : FormatTableText(readBack), reporter);
    if (printed != ExitCode::Ok)
        return printed;
    const int differs = FirstDifference(written, readBack);
    if (differs < 0)
        return ExitCode::Ok;
    if (differs >= readBack.count) {
        return reporter.Fail(ExitCode::Device, "the board reads back " + std::to_string(readBack.count) +
                                                   " channels; " + std::to_string(written.count) + " were written");
    }
    return reporter.Fail(ExitCode::Device, "channel " + std::to_string(differs + 1) + " reads back as TK" +
                                               std::to_string(readBack.mapping[differs]) + " " +
                                               std::to_string(readBack.threshold[differs]) + ", written TK" +
                                               std::to_string(written.mapping[differs]) + " " +
                                               std::to_string(written.threshold[differs]));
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
    const ExitCode applied = connection->Target().ApplyTable(table);
    if (applied != ExitCode::Ok || !options.verify)
        return applied;
    return Verify(connection->Target(), table, options, reporter);
}
