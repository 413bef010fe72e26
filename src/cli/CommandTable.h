#pragma once
// The table as the user gave it (lists or file), or as a board reports it, for apply and export.
#include "cli/Board.h"
#include "cli/CliOptions.h"
#include "params/ChannelTableCheck.h"

// The table of a parameter header; a header that cannot be read is a file error, one that is not in
// the export's layout a usage error, both reported with the file's name (and line).
ExitCode TableFromHeader(const std::string& path, Reporter& reporter, BoardTable& table);
// The lists, the table file or the header; a usage or file error is reported.
ExitCode UserTable(const CliOptions& options, Reporter& reporter, BoardTable& table);
// Reads the table from the board the options name.
ExitCode BoardTableFromLink(const LinkOptions& link, Reporter& reporter, BoardTable& table);
// Standard output; a failed write is a file error, a reader that closed the pipe none.
ExitCode PrintText(const std::string& text, Reporter& reporter);
// Ok when the table may go to the board (Apply) or into the header (Export); otherwise the value out
// of range is reported, naming its channel, with the given code.
ExitCode RefuseUnusableTable(TableUse use, const BoardTable& table, ExitCode code, Reporter& reporter);
