#pragma once
// Records every sample of a session to a CSV file that appears whole or not at all. The rows are
// kept as text until Commit hands them to the atomic file write in one piece. The sample feed's
// thread writes while the GUI thread reads the count and commits: the members take the lock.
#include "debug/SampleRecord.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

class SampleRecorder {
public:
    // The text a recording may hold before its file is written: 256 MiB, about 12 million rows
    // (over 16 hours at 200 samples/s); past it Write refuses rows.
    static constexpr size_t kDefaultTextLimit = size_t(256) << 20;

    explicit SampleRecorder(size_t textLimit = kDefaultTextLimit) : m_textLimit(textLimit) {}

    // Starts a recording to path (UTF-8), dropping one that was never committed.
    void Open(const std::string& path);
    bool IsOpen() const;
    // Adds the row of record; false when no recording is open or the limit is reached.
    bool Write(const SampleRecord& record);
    // The rows of the open recording, or of the last one after it ended.
    uint64_t Rows() const { return m_rows.load(); }
    // Ends the recording by writing its file; false when the file could not be written whole
    // (it is then left as it was before). Rows written meanwhile are refused.
    bool Commit();
    // Ends the recording without a file.
    void Discard();

private:
    mutable std::mutex m_lock;
    const size_t m_textLimit;
    std::string m_path;  // empty when no recording is open
    std::string m_text;
    std::atomic<uint64_t> m_rows{0};
};
