#pragma once
// The one CSV layout of samples, written by the command-line stream and the window's recorder and
// read back by the recording reader: a header line, then one row per sample, channel from 1.
#include "debug/SampleRecord.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr std::string_view kSampleCsvHeader = "time_ms,channel,sample,touch_mask";

// Room for the longest row: 20 + 11 + 6 + 5 digits and signs, three commas, the line end.
constexpr size_t kSampleCsvRowMax = 48;

// Writes the row of record with its '\n' into row; returns its length.
size_t FormatSampleCsvRow(const SampleRecord& record, char (&row)[kSampleCsvRowMax]);

enum class CsvRowError {
    None,
    FieldCount,  // not four fields
    NotANumber,
    OutOfRange,  // a number the field cannot hold, or a channel outside the board's rows
    BadQuotes,   // a marker's text with a quote out of place, or no closing quote
};

// One whole field as a decimal number; out of range when it is a number but wider than 64 bits.
CsvRowError ReadCsvNumber(std::string_view field, int64_t& value);

// Reads one row without its line end into record (left as it was on an error).
CsvRowError ParseSampleCsvRow(std::string_view line, SampleRecord& record);
