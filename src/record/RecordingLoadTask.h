#pragma once
// A recording load on a thread of its own, which the window waits for behind a progress dialog.
// Cancel ends the wait at once: the reader stops at its next chunk, and a read that the system
// holds (a stalled network or USB disk) finishes on its own later, its result dropped.
#include "record/RecordingReader.h"

#include <functional>
#include <memory>
#include <thread>

class RecordingLoadTask {
public:
    // Does the load, reporting through the progress it is given (which says whether to go on).
    using Load = std::function<RecordingLoad(const RecordingReader::Progress&)>;

    explicit RecordingLoadTask(Load load);
    // Cancels a load that is still running.
    ~RecordingLoadTask();
    RecordingLoadTask(const RecordingLoadTask&) = delete;
    RecordingLoadTask& operator=(const RecordingLoadTask&) = delete;

    // The load has ended or was cancelled: Take may be called.
    bool Finished() const;
    // The share of the file read so far, 0 to 1.
    double Share() const;
    void Cancel();
    // The load's result once Finished; a cancelled load gives RecordingError::Cancelled.
    RecordingLoad Take();

private:
    struct State;  // shared with the thread, which may outlive the task after a cancel
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};
