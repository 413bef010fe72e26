#include "record/SampleRecorder.h"

#include "params/ParameterHeader.h"
#include "record/SampleCsv.h"

#include <utility>

void SampleRecorder::Open(const std::string& path)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_path = path;
    m_text.assign(kSampleCsvHeader);
    m_text += '\n';
    m_rows = 0;
}

bool SampleRecorder::IsOpen() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return !m_path.empty();
}

bool SampleRecorder::Write(const SampleRecord& record)
{
    char row[kSampleCsvRowMax];
    const size_t length = FormatSampleCsvRow(record, row);
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_path.empty() || m_text.size() + length > m_textLimit)
        return false;
    m_text.append(row, length);
    ++m_rows;
    return true;
}

bool SampleRecorder::Commit()
{
    std::string path;
    std::string text;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        path.swap(m_path);
        text.swap(m_text);
    }
    // The disk write happens outside the lock, so the sample feed never waits for it.
    return !path.empty() && WriteFileAtomically(path, text);
}

void SampleRecorder::Discard()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_path.clear();
    std::string().swap(m_text);
}
