#pragma once
// Loads a sample CSV (the window's recording or the command-line stream's file) into a history that
// holds all of it, and the markers among its rows into a list of their own, refusing a malformed file with the number of its first bad line. Reads in large
// chunks and keeps 16 bytes per sample; reports progress between chunks and can be cancelled there.
#include "record/MarkerList.h"
#include "record/SampleHistory.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

enum class RecordingError {
    None,
    Unreadable,    // the file cannot be opened or read
    NotAFile,      // a FIFO, device or folder: refused before it could hold the reader
    Empty,         // no header (line 1) or no sample after it (line 2)
    BadHeader,
    FieldCount,    // a row without exactly four fields
    NotANumber,
    OutOfRange,
    BadQuotes,     // a marker's text quoted wrongly
    TimeGoesBack,  // a time earlier than the row before
    TooLong,       // more samples than a loaded recording may hold
    Cancelled,
};

struct RecordingLoad {
    std::unique_ptr<SampleHistory> records;  // null unless error is None
    MarkerList markers;                      // in time order, wherever their rows stood
    RecordingError error = RecordingError::None;
    uint64_t line = 0;  // 1-based line of the error
};

class RecordingReader {
public:
    // Bytes read so far and the file's size, called on the reading thread after each chunk;
    // returning false cancels the load.
    using Progress = std::function<bool(uint64_t done, uint64_t total)>;

    // 64 million samples, 1 GiB of records.
    static constexpr size_t kMaxSamples = size_t(64) << 20;
    static constexpr size_t kDefaultChunkBytes = size_t(1) << 20;

    explicit RecordingReader(Progress progress = {}, size_t chunkBytes = kDefaultChunkBytes);

    // path is the file's name as the system takes it: any bytes on POSIX, UTF-8 on Windows.
    RecordingLoad Read(const std::string& path) const;

private:
    Progress m_progress;
    size_t m_chunkBytes;
};
