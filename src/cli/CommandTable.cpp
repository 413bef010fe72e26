/*
 * Gets a channel table from a parameter header, a table file, option lists or a board, checks it,
 * and prints text for the commands. Functions that obtain a table fill the caller's BoardTable and
 * return an exit code, so the table is to be used only after Ok. Obtaining a table does not check
 * it for use: RefuseUnusableTable is a separate call, made before the table is sent or exported.
 */
#include "cli/CommandTable.h"

#include "cli/Connection.h"
#include "cli/HeaderFaultText.h"
#include "cli/PrintableText.h"
#include "cli/TableInput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

ExitCode TableFromHeader(const std::string& path, Reporter& reporter, BoardTable& table)
{
    const HeaderRead read = ReadParameterHeaderFile(path, table);
    if (read.Passed())
        return ExitCode::Ok;
    const std::string text = HeaderFaultText(read, PrintableText(path));
    return reporter.Fail(read.fault == HeaderFault::Unreadable ? ExitCode::File : ExitCode::Usage, text);
}

// A header file wins over a table file, and the lists are used only when neither is given.
ExitCode UserTable(const CliOptions& options, Reporter& reporter, BoardTable& table)
{
    std::string error;
    if (!options.headerFile.empty())
        return TableFromHeader(options.headerFile, reporter, table);
    if (options.tableFile.empty()) {
        if (!TableFromLists(options.mapList, options.thresholdList, table, error))
            return reporter.Fail(ExitCode::Usage, error);
        return ExitCode::Ok;
    }
    switch (TableFromFile(options.tableFile, table, error)) {
    case TableFileStatus::Ok:
        return ExitCode::Ok;
    case TableFileStatus::Unreadable:
        return reporter.Fail(ExitCode::File, error);
    case TableFileStatus::Malformed:
        break;
    }
    return reporter.Fail(ExitCode::Usage, error);
}

// The connection lives only for this call and is destroyed on return, so the caller keeps the
// table but no link.
ExitCode BoardTableFromLink(const LinkOptions& link, Reporter& reporter, BoardTable& table)
{
    const std::unique_ptr<Connection> connection = Connection::Open(link, reporter);
    if (!connection)
        return ExitCode::Device;
    return connection->Target().ReadTable(table);
}

ExitCode PrintText(const std::string& text, Reporter& reporter)
{
    // The flush brings out a write error that buffering would otherwise hide until after Ok was
    // returned.
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
        // A reader that closed the pipe took what it wanted.
        if (errno == EPIPE)
            return ExitCode::Ok;
        return reporter.Fail(ExitCode::File, std::string("cannot write standard output: ") + std::strerror(errno));
    }
    return ExitCode::Ok;
}

// The caller picks the code, since the same fault is a usage error in a user's table but a device
// error in a board's.
ExitCode RefuseUnusableTable(TableUse use, const BoardTable& table, ExitCode code, Reporter& reporter)
{
    const TableCheck check = CheckChannelTable(use, table.count, table.mapping, table.threshold);
    // The index is zero-based and is used only by the threshold and mapping faults.
    const int i = check.channel;
    const std::string channel = "channel " + std::to_string(i + 1) + ": ";
    switch (check.fault) {
    case TableFault::None:
        return ExitCode::Ok;
    case TableFault::NoChannels:
        return reporter.Fail(code, "the table has no channels; a header needs at least one");
    case TableFault::Threshold:
        return reporter.Fail(code, channel + "threshold " + std::to_string(table.threshold[i]) + " is outside " +
                                       std::to_string(kMinThreshold) + ".." + std::to_string(kMaxThreshold));
    case TableFault::Mapping:
        return reporter.Fail(code, channel + "mapping " + std::to_string(table.mapping[i]) +
                                       " is no TK channel (0.." + std::to_string(kMaxChannelMapping) + ")");
    }
    return ExitCode::Ok;
}
