// export: the firmware's parameter header, the same bytes as the window writes.
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "params/ParameterHeader.h"

#include <cerrno>
#include <cstring>

ExitCode RunExport(const CliOptions& options, Reporter& reporter)
{
    BoardTable table;
    const ExitCode got = options.link.kind == LinkKind::None ? UserTable(options, reporter, table)
                                                              : BoardTableFromLink(options.link, reporter, table);
    if (got != ExitCode::Ok)
        return got;
    const std::string header = BuildParameterHeader(table.count, table.mapping, table.threshold);
    if (header.empty())
        return reporter.Fail(ExitCode::File, "cannot encode the header as GBK");
    if (IsStandardOutput(options.outputPath))
        return PrintText(header, reporter);
    if (!WriteFileAtomically(options.outputPath, header))
        return reporter.Fail(ExitCode::File, "cannot write " + options.outputPath + ": " + std::strerror(errno));
    return ExitCode::Ok;
}
