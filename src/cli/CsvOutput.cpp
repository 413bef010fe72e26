/*
 * Writes a stream's samples as CSV rows to standard output or to a temporary file. Open sets the
 * target and writes the header, Put adds one row per sample, and Commit has to come last: without
 * it the destructor deletes the temporary file. Write errors go through Failed, which takes its
 * reason from errno.
 */
#include "cli/CsvOutput.h"

#include "cli/FileOs.h"

#include <cerrno>
#include <cstring>

CsvOutput::~CsvOutput()
{
    if (!m_temporary.empty()) {
        std::fclose(m_file);
        fileos::Remove(m_temporary);
    }
}

std::string CsvOutput::Where() const
{
    return m_path.empty() ? std::string("standard output") : m_path;
}

bool CsvOutput::Failed()
{
    // False is returned here too, so the caller stops as for an error; only ReaderGone tells the
    // two apart.
    if (m_path.empty() && errno == EPIPE) {
        m_readerGone = true;
        return false;
    }
    m_reporter.Fail(ExitCode::File, "cannot write " + Where() + ": " + std::strerror(errno));
    return false;
}

bool CsvOutput::Open(const std::string& path)
{
    m_path = IsStandardOutput(path) ? std::string() : path;
    if (m_path.empty()) {
        m_file = stdout;
    } else {
        // A name of our own, never an existing file followed through.
        const std::string temporary = path + ".tmp-" + std::to_string(fileos::ProcessId());
        m_file = fileos::CreateNew(temporary);
        if (!m_file)
            return Failed();
        // Remembered only after the file was created, so the destructor cannot delete a file of
        // that name made by someone else.
        m_temporary = temporary;
    }
    if (std::fprintf(m_file, "%.*s\n", int(kSampleCsvHeader.size()), kSampleCsvHeader.data()) < 0)
        return Failed();
    return true;
}

bool CsvOutput::Put(const SampleRecord& record)
{
    char row[kSampleCsvRowMax];
    const size_t length = FormatSampleCsvRow(record, row);
    if (std::fwrite(row, 1, length, m_file) != length)
        return Failed();
    ++m_rows;
    // A pipe reader (a script's tail or plot) sees each sample as it comes.
    if (m_temporary.empty() && std::fflush(m_file) != 0)
        return Failed();
    return true;
}

bool CsvOutput::Commit()
{
    if (m_temporary.empty())
        return std::fflush(m_file) == 0 || Failed();
    // The data reaches the disk before the rename, so the final name never stands for rows not yet
    // stored.
    const bool written = std::fflush(m_file) == 0 && fileos::FlushToDisk(m_file);
    const int closed = std::fclose(m_file);
    m_file = nullptr;
    if (!written || closed != 0 || !fileos::Replace(m_temporary, m_path)) {
        // Removing the file may change errno, which Failed still needs. The cleared name keeps the
        // destructor from closing the file again.
        const int error = errno;
        fileos::Remove(m_temporary);
        m_temporary.clear();
        errno = error;
        return Failed();
    }
    m_temporary.clear();
    return true;
}
