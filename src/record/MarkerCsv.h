#pragma once
// A marker as a row of the sample CSV: its time, the word "marker" where a sample row has its
// channel, and its text as one quoted field, quotes doubled: 12345,marker,"water on the panel".
// A spreadsheet shows it as a row of its own; a sample reader that knows no markers refuses the
// row as a channel that is not a number. A recording without markers has no such row.
#include "record/MarkerList.h"
#include "record/SampleCsv.h"

#include <string>
#include <string_view>

constexpr std::string_view kMarkerCsvKind = "marker";

// The row of marker with its '\n'.
std::string FormatMarkerCsvRow(const Marker& marker);
// True when line (without its line end) is a marker's row rather than a sample's.
bool IsMarkerCsvRow(std::string_view line);
// Reads a marker's row without its line end into marker (left as it was on an error). The text
// may also stand unquoted, as a spreadsheet saves a text without commas or quotes.
CsvRowError ParseMarkerCsvRow(std::string_view line, Marker& marker);
// The marker rows among whole lines of the file.
size_t CountMarkerCsvRows(std::string_view lines);
