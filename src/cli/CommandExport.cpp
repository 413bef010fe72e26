// export: the firmware's parameter header, the same bytes as the window writes.
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "params/ParameterHeader.h"

#include <cerrno>
#include <cstring>

ExitCode RunExport(const CliOptions& options, Reporter& reporter)
{
    BoardTable table;
    const bool fromBoard = options.link.kind != LinkKind::None;
    const ExitCode got = fromBoard ? BoardTableFromLink(options.link, reporter, table) : UserTable(options, reporter, table);
    if (got != ExitCode::Ok)
        return got;
    // Nothing is written for a table the firmware cannot take; a board's table is the board's fault.
    const ExitCode usable =
        RefuseUnusableTable(TableUse::Export, table, fromBoard ? ExitCode::Device : ExitCode::Usage, reporter);
    if (usable != ExitCode::Ok)
        return usable;
    const std::string header = BuildParameterHeader(table.count, table.mapping, table.threshold);
    if (header.empty())
        return reporter.Fail(ExitCode::File, "cannot encode the header as GBK");
    if (IsStandardOutput(options.outputPath))
        return PrintText(header, reporter);
    if (!WriteFileAtomically(options.outputPath, header))
        return reporter.Fail(ExitCode::File, "cannot write " + options.outputPath + ": " + std::strerror(errno));
    return ExitCode::Ok;
}
