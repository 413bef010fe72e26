#include "record/SampleRecorder.h"

#include "record/SampleCsv.h"

bool SampleRecorder::Open(const std::string& path)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_rows = 0;
    m_failed = false;
    m_piece.assign(kSampleCsvHeader);
    m_piece += '\n';
    m_bytes = m_piece.size();
    m_file = std::make_unique<AtomicFileStream>();
    if (m_file->Open(path))
        return true;
    m_file.reset();
    m_piece.clear();
    return false;
}

bool SampleRecorder::IsOpen() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_file != nullptr;
}

bool SampleRecorder::Flush()
{
    m_failed = m_failed || !m_file->Write(m_piece.data(), m_piece.size());
    m_piece.clear();
    return !m_failed;
}

bool SampleRecorder::Write(const SampleRecord& record)
{
    char row[kSampleCsvRowMax];
    const size_t length = FormatSampleCsvRow(record, row);
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_file || m_failed || m_bytes + length > m_byteLimit)
        return false;
    m_piece.append(row, length);
    m_bytes += length;
    ++m_rows;
    // A piece at a time keeps the disk writes few; the last piece waits for the commit.
    return m_piece.size() < kPieceBytes || Flush();
}

bool SampleRecorder::Commit()
{
    std::unique_ptr<AtomicFileStream> file;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (!m_file || !Flush()) {
            m_file.reset();
            return false;
        }
        file.swap(m_file);
    }
    // The file is synced and renamed outside the lock, so the sample feed never waits for the disk.
    return file->Commit();
}

void SampleRecorder::Discard()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_piece.clear();
    m_file.reset();
}
