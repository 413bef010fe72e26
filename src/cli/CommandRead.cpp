// read: the board's channel table on standard output.
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/TableFormat.h"

ExitCode RunRead(const CliOptions& options, Reporter& reporter)
{
    BoardTable table;
    const ExitCode read = BoardTableFromLink(options.link, reporter, table);
    if (read != ExitCode::Ok)
        return read;
    return PrintText(options.json ? FormatTableJson(table) : FormatTableText(table), reporter);
}
