// read: the board's channel table, or a parameter header's, on standard output.
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/TableFormat.h"

ExitCode RunRead(const CliOptions& options, Reporter& reporter)
{
    BoardTable table;
    const ExitCode read = options.headerFile.empty() ? BoardTableFromLink(options.link, reporter, table)
                                                     : TableFromHeader(options.headerFile, reporter, table);
    if (read != ExitCode::Ok)
        return read;
    return PrintText(options.json ? FormatTableJson(table) : FormatTableText(table), reporter);
}
