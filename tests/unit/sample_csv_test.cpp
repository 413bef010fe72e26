/*
 * Checks that sample records survive being formatted as a CSV row and parsed again, and that
 * malformed rows are refused with the right error. The formatter ends a row with a line feed,
 * while the parser expects the row without it, so the round trip removes that character in
 * between. A refused row must leave the caller's record as it was.
 */
#include "record/SampleCsv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

std::string Row(const SampleRecord& record)
{
    char row[kSampleCsvRowMax];
    // The buffer is not read as a terminated string: the returned length decides how much of it
    // belongs to the row.
    return std::string(row, FormatSampleCsvRow(record, row));
}

TEST(SampleCsvTest, RowsReadBackAsWrittenUpToTheFieldLimits)
{
    // The third record holds the largest signed 64-bit time, the highest channel, the lowest
    // 16-bit sample and the full mask; the fourth has the highest sample.
    const SampleRecord records[] = {
        {0, 1, 0, 0},
        {1234, 3, -17, 0x0204},
        {UINT64_C(9223372036854775807), 10, -32768, 65535},
        {5, 10, 32767, 1},
    };
    for (const SampleRecord& record : records) {
        const std::string row = Row(record);
        SCOPED_TRACE(row);
        ASSERT_EQ(row.back(), '\n');
        SampleRecord read;
        ASSERT_EQ(ParseSampleCsvRow(std::string_view(row).substr(0, row.size() - 1), read), CsvRowError::None);
        EXPECT_EQ(read.timeMs, record.timeMs);
        EXPECT_EQ(read.channel, record.channel);
        EXPECT_EQ(read.sample, record.sample);
        EXPECT_EQ(read.touchMask, record.touchMask);
    }
    // The layout the command-line stream has always written.
    EXPECT_EQ(Row({1500, 2, -3, 5}), "1500,2,-3,5\n");
}

TEST(SampleCsvTest, MalformedRowsAreNamed)
{
    struct Case {
        const char* row;
        CsvRowError error;
    };
    // A trailing comma opens a fifth, empty field, hence FieldCount. A well-formed number outside
    // its limits, such as a time of -1, is OutOfRange and not NotANumber.
    const Case cases[] = {
        {"", CsvRowError::NotANumber},
        {"10,1,5", CsvRowError::FieldCount},
        {"10", CsvRowError::FieldCount},
        {"10,1,5,0,7", CsvRowError::FieldCount},
        {"10,1,5,0,", CsvRowError::FieldCount},
        {"10,1,,0", CsvRowError::NotANumber},
        {"10,1,5x,0", CsvRowError::NotANumber},
        {"10,1, 5,0", CsvRowError::NotANumber},
        {"10,1,5.5,0", CsvRowError::NotANumber},
        {"ten,1,5,0", CsvRowError::NotANumber},
        {"10,1,5,0 ", CsvRowError::NotANumber},
        {"-1,1,5,0", CsvRowError::OutOfRange},
        {"99999999999999999999,1,5,0", CsvRowError::OutOfRange},
        {"10,0,5,0", CsvRowError::OutOfRange},
        {"10,11,5,0", CsvRowError::OutOfRange},
        {"10,1,32768,0", CsvRowError::OutOfRange},
        {"10,1,-32769,0", CsvRowError::OutOfRange},
        {"10,1,5,65536", CsvRowError::OutOfRange},
        {"10,1,5,-1", CsvRowError::OutOfRange},
    };
    for (const Case& c : cases) {
        // The time is the first field of a row and no case holds 7 there, so a parser that stored
        // fields before checking the whole row would be noticed.
        SampleRecord record{7, 2, 3, 4};
        EXPECT_EQ(ParseSampleCsvRow(c.row, record), c.error) << '"' << c.row << '"';
        EXPECT_EQ(record.timeMs, 7u) << "a refused row changes nothing: " << c.row;
    }
}

} // namespace
