#include "cli/CsvOutput.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

CsvOutput::~CsvOutput()
{
    if (!m_temporary.empty()) {
        std::fclose(m_file);
        std::remove(m_temporary.c_str());
    }
}

bool CsvOutput::Failed()
{
    const std::string where = m_path.empty() ? std::string("standard output") : m_path;
    m_reporter.Fail(ExitCode::File, "cannot write " + where + ": " + std::strerror(errno));
    return false;
}

bool CsvOutput::Open(const std::string& path)
{
    m_path = IsStandardOutput(path) ? std::string() : path;
    if (m_path.empty()) {
        m_file = stdout;
    } else {
        // "x": a name of our own, never an existing file followed through.
        const std::string temporary = path + ".tmp-" + std::to_string(getpid());
        m_file = std::fopen(temporary.c_str(), "wx");
        if (!m_file)
            return Failed();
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
    const bool written = std::fflush(m_file) == 0 && fsync(fileno(m_file)) == 0;
    const int closed = std::fclose(m_file);
    m_file = nullptr;
    if (!written || closed != 0 || std::rename(m_temporary.c_str(), m_path.c_str()) != 0) {
        const int error = errno;
        std::remove(m_temporary.c_str());
        m_temporary.clear();
        errno = error;
        return Failed();
    }
    m_temporary.clear();
    return true;
}
