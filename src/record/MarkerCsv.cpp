/*
 * Writes a marker as a CSV row and reads it back, telling marker rows from sample rows by the
 * second field alone. A reader asks IsMarkerCsvRow first and gives the matching lines to
 * ParseMarkerCsvRow, which checks the fields in turn and names the first error. No state is kept
 * between calls.
 */
#include "record/MarkerCsv.h"

namespace {

// The text of a quoted field, its doubled quotes made single; false when a quote stands alone
// inside it or the closing quote is missing.
bool Unquote(std::string_view field, std::string& text)
{
    text.clear();
    // Starts past the opening quote, which the caller has checked. A field of one quote alone
    // never enters the loop and is refused as unclosed.
    for (size_t i = 1; i < field.size(); ++i) {
        if (field[i] != '"') {
            text += field[i];
            continue;
        }
        if (i + 1 == field.size())
            return true;
        if (field[i + 1] != '"')
            return false;
        // A doubled quote gives one, and the extra step passes its second half: "a""b" reads as
        // a"b.
        text += '"';
        ++i;
    }
    return false;
}

} // namespace

std::string FormatMarkerCsvRow(const Marker& marker)
{
    std::string row = std::to_string(marker.timeMs);
    row += ',';
    row += kMarkerCsvKind;
    row += ",\"";
    for (const char c : marker.text) {
        if (c == '"')
            row += '"';
        row += c;
    }
    row += "\"\n";
    return row;
}

bool IsMarkerCsvRow(std::string_view line)
{
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos)
        return false;
    const std::string_view rest = line.substr(comma + 1);
    // The word must fill the whole field: 12,marker and 12,marker,x match, 12,markers,x does not.
    // The first has no text field, so ParseMarkerCsvRow refuses it with FieldCount.
    return rest.substr(0, kMarkerCsvKind.size()) == kMarkerCsvKind &&
           (rest.size() == kMarkerCsvKind.size() || rest[kMarkerCsvKind.size()] == ',');
}

CsvRowError ParseMarkerCsvRow(std::string_view line, Marker& marker)
{
    const size_t first = line.find(',');
    const size_t second = first == std::string_view::npos ? first : line.find(',', first + 1);
    if (second == std::string_view::npos || line.substr(first + 1, second - first - 1) != kMarkerCsvKind)
        return CsvRowError::FieldCount;
    int64_t time = 0;
    if (const CsvRowError error = ReadCsvNumber(line.substr(0, first), time); error != CsvRowError::None)
        return error;
    // The time is read as signed so that a negative one is caught here, before the cast below
    // could turn it into a huge unsigned time.
    if (time < 0)
        return CsvRowError::OutOfRange;
    // Everything after the second comma is the text, so commas inside the quotes do not split it.
    const std::string_view field = line.substr(second + 1);
    std::string text;
    if (!field.empty() && field.front() == '"') {
        if (!Unquote(field, text))
            return CsvRowError::BadQuotes;
    } else if (field.find(',') != std::string_view::npos) {
        return CsvRowError::FieldCount;
    } else if (field.find('"') != std::string_view::npos) {
        return CsvRowError::BadQuotes;
    } else {
        text = field;
    }
    marker.timeMs = static_cast<uint64_t>(time);
    marker.text = std::move(text);
    return CsvRowError::None;
}

size_t CountMarkerCsvRows(std::string_view lines)
{
    size_t count = 0;
    while (!lines.empty()) {
        const size_t end = lines.find('\n');
        if (IsMarkerCsvRow(lines.substr(0, end)))
            ++count;
        // A last line without '\n' has been counted by now. Going on would loop forever, as npos +
        // 1 wraps to 0 and removes nothing.
        if (end == std::string_view::npos)
            break;
        lines.remove_prefix(end + 1);
    }
    return count;
}
