#pragma once
// Records every sample of a session to a CSV file that appears whole or not at all. The rows go to
// a temporary file beside the target as they come (a long recording does not grow memory), which
// Commit puts in place. The sample feed's thread only queues the rows: a writer thread of the
// recorder puts them on disk, so neither the sample path nor the GUI thread ever waits for the
// disk or for the reader of a FIFO. A writer that falls too far behind ends the recording.
#include "debug/SampleFeed.h"
#include "params/AtomicFileStream.h"
#include "record/MarkerList.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

struct RecorderLimits {
    // The bytes a recording may hold: 4 GiB, about 200 million rows (over ten days at 200
    // samples/s); past it Write refuses rows.
    uint64_t bytes = uint64_t(4) << 30;
    // The rows that may wait for the writer: 16 MiB, over an hour of the fastest serial board.
    size_t queuedBytes = size_t(16) << 20;
};

class SampleRecorder : public SampleConsumer {
public:
    enum class Trouble {
        None,
        WriteFailed,  // the file refused a write (a full disk): the rows before it are kept
        FellBehind,   // the writer could not keep up: later rows were refused, the earlier are kept
    };

    // trouble is called once per recording, on whichever thread found it (the sample feed's or
    // the writer's), when the recording can take no more rows; it must not wait for the recorder.
    explicit SampleRecorder(std::function<void()> trouble = {}, RecorderLimits limits = {});
    // Drops a recording that was never committed.
    ~SampleRecorder() override;
    SampleRecorder(const SampleRecorder&) = delete;
    SampleRecorder& operator=(const SampleRecorder&) = delete;

    // Starts a recording to path (UTF-8), dropping one that was never committed; false when no
    // file can be made there.
    bool Open(const std::string& path);
    bool IsOpen() const;
    // Queues the row of record; false when no recording is open, the limit is reached or the
    // recording has run into trouble. Never waits for the file.
    bool Write(const SampleRecord& record);
    void OnSample(const SampleRecord& record) override { Write(record); }
    // Queues the row of marker among the samples' rows, as Write does; it counts in no Rows().
    bool WriteMarker(const Marker& marker);
    // The sample rows taken into the open recording, or into the last one after it ended; after a failed
    // write, the rows the file keeps.
    uint64_t Rows() const { return m_rows.load(); }
    Trouble Problem() const;
    // Ends the recording: waits until the queued rows are on disk and puts the file in place;
    // false when that failed (the target is then left as it was). After a failed write the file
    // is put in place up to its last whole row, the rows after it lost (Problem tells). A FIFO or
    // device gets what its reader takes at once; the rest is not waited for, and a failed write
    // there fails the commit.
    bool Commit();
    // Ends the recording without a file.
    void Discard();

private:
    // Rows are gathered into pieces of this size, which the writer puts on disk one by one.
    static constexpr size_t kPieceBytes = size_t(64) << 10;

    enum class RowKind { Sample, Marker };
    bool Queue(std::string_view row, RowKind kind);
    void WriteQueued();
    // After piece failed to reach the file whole: cuts the file back to its last whole row; false
    // when the file cannot be cut or holds no whole line.
    bool KeepWholeRows(const std::string& piece);
    // Tells the writer to finish what is queued and waits for it. Expects m_lock not held.
    void StopWriter();
    // Expects m_lock held; true when the trouble is new (and so to be told).
    bool Fail(Trouble trouble);

    const std::function<void()> m_trouble;
    const RecorderLimits m_limits;
    mutable std::mutex m_lock;
    std::condition_variable m_queued;
    // Null when no recording is open. Set and dropped only while no writer runs; the writer
    // writes into it without the lock.
    std::unique_ptr<AtomicFileStream> m_file;
    std::string m_piece;               // the rows not yet handed to the writer
    std::deque<std::string> m_pieces;  // handed to the writer, oldest first
    size_t m_queuedBytes = 0;
    uint64_t m_bytes = 0;
    bool m_finishing = false;
    Trouble m_problem = Trouble::None;
    bool m_keptAfterFailure = false;  // a failed file was cut back to whole rows
    // The writer's own count of what is on disk whole: bytes, lines with the header's, and the
    // markers' lines among them.
    uint64_t m_wholeBytes = 0;
    uint64_t m_wholeLines = 0;
    uint64_t m_wholeMarkers = 0;
    std::atomic<uint64_t> m_rows{0};
    std::thread m_writer;
};
