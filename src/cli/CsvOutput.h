#pragma once
// The samples of a stream as CSV in the layout the window's recordings share, on standard output or
// in a file. A file is written under a temporary name beside it and renamed into place at the end,
// so it appears whole or not at all. Standard output closed by its reader (a pipe into head) is no
// failure: the reader has all it wanted.
#include "cli/Board.h"
#include "cli/CliOptions.h"
#include "record/SampleCsv.h"

#include <cstdio>
#include <string>

class CsvOutput : public SampleSink {
public:
    explicit CsvOutput(Reporter& reporter) : m_reporter(reporter) {}
    // Removes a temporary file that was never committed.
    ~CsvOutput() override;
    CsvOutput(const CsvOutput&) = delete;
    CsvOutput& operator=(const CsvOutput&) = delete;

    // Standard output when path is empty or "-". Writes the header line; false when that fails
    // (reported, unless the reader is gone).
    bool Open(const std::string& path);
    bool Put(const SampleRecord& record) override;
    void Dropped(uint64_t count) override { m_dropped = count; }
    uint64_t Rows() const { return m_rows; }
    uint64_t DroppedSamples() const { return m_dropped; }
    // Flushes, and for a file syncs and renames it into place; false when that fails (reported).
    bool Commit();
    // True once a write found standard output's pipe closed by its reader.
    bool ReaderGone() const { return m_readerGone; }
    bool ToFile() const { return !m_path.empty(); }
    // Where the rows go, for messages: the file's name or "standard output".
    std::string Where() const;

private:
    // Reports the failed write (errno) unless it found the reader gone; returns false.
    bool Failed();

    Reporter& m_reporter;
    std::FILE* m_file = nullptr;
    std::string m_path;
    std::string m_temporary;
    uint64_t m_rows = 0;
    uint64_t m_dropped = 0;
    bool m_readerGone = false;
};
