#pragma once
// Channel tables typed by the user: two comma-separated lists, or a file of "mapping,threshold"
// lines. Mappings name a TK channel (0..9); thresholds are any integer (apply checks the range).
#include "cli/Board.h"

#include <string>

// False with the reason (a usage error) when a list is malformed, the counts disagree, there are
// more than 10 channels or a value does not read.
bool TableFromLists(const std::string& mapList, const std::string& thresholdList, BoardTable& table,
                    std::string& error);

enum class TableFileStatus { Ok, Unreadable, Malformed };
// One channel per line; blank lines are skipped, CR LF line ends and a UTF-8 byte-order mark are
// taken. A file above 64 KiB is refused (Malformed) without being read whole.
TableFileStatus TableFromFile(const std::string& path, BoardTable& table, std::string& error);
