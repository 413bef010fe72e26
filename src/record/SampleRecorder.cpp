/*
 * Rows are gathered in m_piece under m_lock, full pieces move to m_pieces, and the writer thread
 * takes them from there and writes them without the lock. Commit hands over the last part-filled
 * piece, joins the writer and then puts the file in place; Discard empties the queue before
 * joining. Trouble closes the recording to new rows, but the file stays open until Commit or
 * Discard.
 */
#include "record/SampleRecorder.h"

#include "record/MarkerCsv.h"
#include "record/SampleCsv.h"

#include <algorithm>

SampleRecorder::SampleRecorder(std::function<void()> trouble, RecorderLimits limits)
    : m_trouble(std::move(trouble)), m_limits(limits)
{
}

SampleRecorder::~SampleRecorder()
{
    Discard();
}

bool SampleRecorder::Open(const std::string& path)
{
    // Also joins an earlier writer, so the counts it keeps without the lock can be reset below.
    Discard();
    auto file = std::make_unique<AtomicFileStream>();
    const bool opened = file->Open(path);
    std::lock_guard<std::mutex> hold(m_lock);
    m_rows = 0;
    m_problem = Trouble::None;
    m_keptAfterFailure = false;
    m_finishing = false;
    m_wholeBytes = 0;
    m_wholeLines = 0;
    m_wholeMarkers = 0;
    if (!opened)
        return false;
    m_file = std::move(file);
    m_piece.assign(kSampleCsvHeader);
    m_piece += '\n';
    // The header counts towards the byte limit too.
    m_bytes = m_piece.size();
    m_writer = std::thread([this] { WriteQueued(); });
    return true;
}

bool SampleRecorder::IsOpen() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_file != nullptr;
}

SampleRecorder::Trouble SampleRecorder::Problem() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_problem;
}

bool SampleRecorder::Fail(Trouble trouble)
{
    // FellBehind is told once; later rows are refused before they get here.
    if (m_problem != Trouble::None)
        return false;
    m_problem = trouble;
    return true;
}

bool SampleRecorder::Write(const SampleRecord& record)
{
    char row[kSampleCsvRowMax];
    const size_t length = FormatSampleCsvRow(record, row);
    return Queue(std::string_view(row, length), RowKind::Sample);
}

bool SampleRecorder::WriteMarker(const Marker& marker)
{
    return Queue(FormatMarkerCsvRow(marker), RowKind::Marker);
}

bool SampleRecorder::Queue(std::string_view row, RowKind kind)
{
    bool tell = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Reaching the byte limit only refuses the row: it sets no trouble and makes no call.
        if (!m_file || m_finishing || m_problem != Trouble::None || m_bytes + row.size() > m_limits.bytes)
            return false;
        // A piece is closed before the row that would overfill it, so rows are never split;
        // KeepWholeRows relies on that. With 65,530 bytes gathered, a 20-byte row starts the next
        // piece.
        if (m_piece.size() + row.size() > kPieceBytes) {
            if (m_queuedBytes + m_piece.size() > m_limits.queuedBytes) {
                // This row is refused, but m_piece stays as it is and Commit still queues it.
                tell = Fail(Trouble::FellBehind);
            } else {
                m_queuedBytes += m_piece.size();
                m_pieces.push_back(std::move(m_piece));
                m_piece.clear();
                m_queued.notify_one();
            }
        }
        if (!tell) {
            m_piece.append(row);
            m_bytes += row.size();
            if (kind == RowKind::Sample)
                ++m_rows;
            return true;
        }
    }
    // Called after the lock is released, so the callback can ask for Problem() without a deadlock.
    if (m_trouble)
        m_trouble();
    return false;
}

void SampleRecorder::WriteQueued()
{
    for (;;) {
        std::string piece;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            // When finishing, the writer still drains the queue and returns only once it is empty.
            m_queued.wait(hold, [this] { return !m_pieces.empty() || m_finishing; });
            if (m_pieces.empty())
                return;
            piece = std::move(m_pieces.front());
            m_pieces.pop_front();
            m_queuedBytes -= piece.size();
        }
        if (m_file->Write(piece.data(), piece.size())) {
            m_wholeBytes += piece.size();
            m_wholeLines += static_cast<uint64_t>(std::count(piece.begin(), piece.end(), '\n'));
            m_wholeMarkers += CountMarkerCsvRows(piece);
            continue;
        }
        const bool kept = KeepWholeRows(piece);
        bool tell = false;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            // What a failed file still had queued can never be written.
            m_pieces.clear();
            m_queuedBytes = 0;
            // Not told again after FellBehind, nor while a Commit or Discard is already ending the
            // recording.
            tell = m_problem == Trouble::None && !m_finishing;
            m_problem = Trouble::WriteFailed;
            m_keptAfterFailure = kept;
            // Of 101 whole lines with 3 markers, less the header, 97 are sample rows.
            m_rows = kept ? m_wholeLines - 1 - m_wholeMarkers : 0;
        }
        if (tell && m_trouble)
            m_trouble();
        return;
    }
}

bool SampleRecorder::KeepWholeRows(const std::string& piece)
{
    // The piece is whole rows: its part that got in ends at the last line end within that part.
    const uint64_t got = std::min<uint64_t>(m_file->Written() - m_wholeBytes, piece.size());
    // If 25 bytes of a piece of 20-byte rows got in, the search starts at 24, finds the line end
    // at 19 and keeps 20 bytes. With nothing written, got - 1 would wrap and search the whole
    // piece.
    const size_t lineEnd = got == 0 ? std::string::npos : piece.rfind('\n', static_cast<size_t>(got - 1));
    const size_t keep = lineEnd == std::string::npos ? 0 : lineEnd + 1;
    m_wholeBytes += keep;
    m_wholeLines += static_cast<uint64_t>(std::count(piece.begin(), piece.begin() + keep, '\n'));
    m_wholeMarkers += CountMarkerCsvRows(std::string_view(piece).substr(0, keep));
    return m_wholeLines > 0 && m_file->Truncate(m_wholeBytes);
}

void SampleRecorder::StopWriter()
{
    if (!m_writer.joinable())
        return;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Set under the lock, so the writer cannot miss it between testing its condition and going
        // to sleep.
        m_finishing = true;
    }
    m_queued.notify_one();
    // A FIFO's reader that does not take the rest now is not waited for.
    m_file->StopWaiting();
    m_writer.join();
}

bool SampleRecorder::Commit()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (!m_file)
            return false;
        // The last piece skips the queue limit; after a failed write there is no writer left to
        // take it.
        if (!m_piece.empty() && m_problem != Trouble::WriteFailed) {
            m_queuedBytes += m_piece.size();
            m_pieces.push_back(std::move(m_piece));
        }
        m_piece.clear();
    }
    StopWriter();
    std::unique_ptr<AtomicFileStream> file;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        file.swap(m_file);
        // Returning here destroys the file object without committing it.
        if (m_problem == Trouble::WriteFailed && !m_keptAfterFailure)
            return false;
    }
    // The file is synced and renamed outside the lock, so the sample feed never waits for the disk.
    return file->Commit();
}

void SampleRecorder::Discard()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (!m_file)
            return;
        m_piece.clear();
        m_pieces.clear();
        m_queuedBytes = 0;
    }
    // Called with the lock released, as the writer needs it to see m_finishing and leave.
    StopWriter();
    std::lock_guard<std::mutex> hold(m_lock);
    m_file.reset();
}
