/*
 * Turns a record into one CSV row and back. Formatting chains PutNumber through a fixed buffer;
 * parsing cuts the line at its commas, reads each field as a 64-bit number, and narrows the four
 * values into the record only after their ranges are checked.
 */
#include "record/SampleCsv.h"

#include "debug/TouchController.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

namespace {

// Returns the place after the separator, where the next number goes. No room check is made here:
// the longest row takes 42 characters of numbers and 4 separators, 46 of the 48.
template <typename Number>
char* PutNumber(char* next, char* end, Number value, char after)
{
    next = std::to_chars(next, end, value).ptr;
    *next = after;
    return next + 1;
}

bool Within(int64_t value, int64_t low, int64_t high)
{
    return value >= low && value <= high;
}

} // namespace

CsvRowError ReadCsvNumber(std::string_view field, int64_t& value)
{
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    if (error == std::errc::result_out_of_range)
        return CsvRowError::OutOfRange;
    // Stopping early refuses "12x"; an empty field is refused through the error code.
    if (error != std::errc() || stop != end)
        return CsvRowError::NotANumber;
    return CsvRowError::None;
}

size_t FormatSampleCsvRow(const SampleRecord& record, char (&row)[kSampleCsvRowMax])
{
    char* const end = row + kSampleCsvRowMax;
    char* next = PutNumber(row, end, record.timeMs, ',');
    next = PutNumber(next, end, record.channel, ',');
    next = PutNumber(next, end, record.sample, ',');
    next = PutNumber(next, end, record.touchMask, '\n');
    return static_cast<size_t>(next - row);
}

CsvRowError ParseSampleCsvRow(std::string_view line, SampleRecord& record)
{
    std::array<int64_t, 4> values{};
    size_t field = 0;
    for (;;) {
        const size_t comma = line.find(',');
        // Tested before the read, so a fifth field never indexes past the array.
        if (field == values.size())
            return CsvRowError::FieldCount;
        if (const CsvRowError error = ReadCsvNumber(line.substr(0, comma), values[field++]); error != CsvRowError::None)
            return error;
        // The last field has no comma; substr with npos has already taken the rest of the line.
        if (comma == std::string_view::npos)
            break;
        line.remove_prefix(comma + 1);
    }
    if (field != values.size())
        return CsvRowError::FieldCount;
    const auto [time, channel, sample, mask] = values;
    if (time < 0 || !Within(channel, 1, kChannelRows) ||
        !Within(sample, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()) ||
        !Within(mask, 0, std::numeric_limits<uint16_t>::max())) {
        return CsvRowError::OutOfRange;
    }
    record.timeMs = static_cast<uint64_t>(time);
    record.channel = static_cast<int>(channel);
    record.sample = static_cast<int16_t>(sample);
    record.touchMask = static_cast<uint16_t>(mask);
    return CsvRowError::None;
}
