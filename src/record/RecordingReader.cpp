#include "record/RecordingReader.h"

#include "params/ReadableFile.h"
#include "record/MarkerCsv.h"
#include "record/SampleCsv.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// "0,1,0,0\n": no row is shorter, so the size bounds the count from above.
constexpr uint64_t kShortestRowBytes = 8;
// A spreadsheet may save the file with a byte-order mark.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

RecordingError FromRowError(CsvRowError error)
{
    switch (error) {
    case CsvRowError::None: return RecordingError::None;
    case CsvRowError::FieldCount: return RecordingError::FieldCount;
    case CsvRowError::NotANumber: return RecordingError::NotANumber;
    case CsvRowError::OutOfRange: return RecordingError::OutOfRange;
    case CsvRowError::BadQuotes: return RecordingError::BadQuotes;
    }
    return RecordingError::NotANumber;
}

// Takes the lines of the file one by one; remembers where it is for the error's line number.
class LineSink {
public:
    explicit LineSink(uint64_t fileBytes)
        : m_history(std::make_unique<SampleHistory>(
              std::min<uint64_t>(fileBytes / kShortestRowBytes + 1, RecordingReader::kMaxSamples)))
    {
    }

    bool Take(std::string_view line)
    {
        ++m_line;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // A spreadsheet or an editor leaves empty lines between rows or at the end; they hold nothing.
        if (line.find_first_not_of(" \t") == std::string_view::npos && m_line > 1)
            return true;
        if (m_line == 1) {
            if (line.substr(0, kUtf8Bom.size()) == kUtf8Bom)
                line.remove_prefix(kUtf8Bom.size());
            return line == kSampleCsvHeader || Fail(RecordingError::BadHeader);
        }
        if (IsMarkerCsvRow(line))
            return TakeMarker(line);
        SampleRecord record;
        if (const CsvRowError error = ParseSampleCsvRow(line, record); error != CsvRowError::None)
            return Fail(FromRowError(error));
        if (m_samples > 0 && record.timeMs < m_lastTime)
            return Fail(RecordingError::TimeGoesBack);
        if (m_samples == m_history->Capacity())
            return Fail(RecordingError::TooLong);
        m_lastTime = record.timeMs;
        m_history->Append(record);
        ++m_samples;
        return true;
    }

    RecordingLoad Finish()
    {
        // The line where the header or the first sample was missing.
        if (m_error == RecordingError::None && m_samples == 0) {
            m_error = RecordingError::Empty;
            ++m_line;
        }
        RecordingLoad load;
        load.error = m_error;
        load.line = m_line;
        if (m_error == RecordingError::None) {
            load.records = std::move(m_history);
            load.markers = std::move(m_markers);
        }
        return load;
    }

    uint64_t Line() const { return m_line; }

private:
    bool TakeMarker(std::string_view line)
    {
        Marker marker;
        if (const CsvRowError error = ParseMarkerCsvRow(line, marker); error != CsvRowError::None)
            return Fail(FromRowError(error));
        m_markers.Add(marker.timeMs, marker.text);
        return true;
    }

    bool Fail(RecordingError error)
    {
        m_error = error;
        return false;
    }

    std::unique_ptr<SampleHistory> m_history;
    MarkerList m_markers;
    RecordingError m_error = RecordingError::None;
    uint64_t m_line = 0;
    uint64_t m_samples = 0;
    uint64_t m_lastTime = 0;
};

RecordingLoad Refused(RecordingError error, uint64_t line)
{
    RecordingLoad load;
    load.error = error;
    load.line = line;
    return load;
}

} // namespace

RecordingReader::RecordingReader(Progress progress, size_t chunkBytes)
    : m_progress(std::move(progress)), m_chunkBytes(std::max<size_t>(chunkBytes, 1))
{
}

RecordingLoad RecordingReader::Read(const std::string& path) const
{
    ReadableFile file;
    switch (file.Open(path)) {
    case ReadableFileError::None:
        break;
    case ReadableFileError::NotAFile:
        return Refused(RecordingError::NotAFile, 0);
    case ReadableFileError::Missing:
    case ReadableFileError::Unreadable:
        return Refused(RecordingError::Unreadable, 0);
    }
    const uint64_t total = file.Size();

    LineSink sink(total);
    std::vector<char> buffer(m_chunkBytes);
    size_t kept = 0;  // bytes of an unfinished line carried to the next chunk
    uint64_t done = 0;
    for (;;) {
        const long long read = file.Read(buffer.data() + kept, buffer.size() - kept);
        if (read < 0)
            return Refused(RecordingError::Unreadable, sink.Line());
        const auto got = static_cast<size_t>(read);
        done += got;
        const size_t filled = kept + got;
        const std::string_view chunk(buffer.data(), filled);
        size_t start = 0;
        for (size_t end; (end = chunk.find('\n', start)) != std::string_view::npos; start = end + 1) {
            if (!sink.Take(chunk.substr(start, end - start)))
                return sink.Finish();
        }
        kept = filled - start;
        if (got == 0) {
            // The last line may lack its line end.
            if (kept > 0 && !sink.Take(chunk.substr(start)))
                return sink.Finish();
            break;
        }
        // A line longer than a whole chunk is no row of this format.
        if (kept == buffer.size())
            return Refused(RecordingError::FieldCount, sink.Line() + 1);
        std::copy(buffer.data() + start, buffer.data() + filled, buffer.data());
        if (m_progress && !m_progress(done, total))
            return Refused(RecordingError::Cancelled, sink.Line());
    }
    return sink.Finish();
}
