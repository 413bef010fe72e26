#pragma once
// Records every sample of a session to a CSV file that appears whole or not at all. The rows go to
// a temporary file beside the target as they come (a long recording does not grow memory), which
// Commit puts in place. The sample feed's thread writes while the GUI thread reads the count and
// commits: the members take the lock.
#include "debug/SampleFeed.h"
#include "params/AtomicFileStream.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class SampleRecorder : public SampleConsumer {
public:
    // The bytes a recording may hold: 4 GiB, about 200 million rows (over ten days at 200
    // samples/s); past it Write refuses rows.
    static constexpr uint64_t kDefaultByteLimit = uint64_t(4) << 30;

    explicit SampleRecorder(uint64_t byteLimit = kDefaultByteLimit) : m_byteLimit(byteLimit) {}

    // Starts a recording to path (UTF-8), dropping one that was never committed; false when no
    // file can be made there.
    bool Open(const std::string& path);
    bool IsOpen() const;
    // Adds the row of record; false when no recording is open, the limit is reached or the disk
    // refused the row (the recording has then failed: Commit will say so).
    bool Write(const SampleRecord& record);
    void OnSample(const SampleRecord& record) override { Write(record); }
    // The rows of the open recording, or of the last one after it ended.
    uint64_t Rows() const { return m_rows.load(); }
    // Ends the recording by putting its file in place; false when the file could not be written
    // whole (the target is then left as it was before). Rows written meanwhile are refused.
    bool Commit();
    // Ends the recording without a file.
    void Discard();

private:
    // Rows are gathered here and written in pieces of this size.
    static constexpr size_t kPieceBytes = size_t(64) << 10;

    bool Flush();

    mutable std::mutex m_lock;
    const uint64_t m_byteLimit;
    std::unique_ptr<AtomicFileStream> m_file;  // null when no recording is open
    std::string m_piece;
    uint64_t m_bytes = 0;
    bool m_failed = false;
    std::atomic<uint64_t> m_rows{0};
};
