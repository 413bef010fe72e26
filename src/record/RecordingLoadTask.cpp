/*
 * Runs a load on its own thread and shares progress, cancellation and the result through a State
 * that both sides own. The window polls Finished and Share, then calls Take once, as it moves the
 * result out. Cancel detaches the thread, so whatever the load callable refers to must be able to
 * outlive the task.
 */
#include "record/RecordingLoadTask.h"

#include <algorithm>
#include <atomic>
#include <mutex>

struct RecordingLoadTask::State {
    std::atomic<uint64_t> done{0};
    // Starts at 1 so that Share gives 0 rather than 0/0 before the first progress report.
    std::atomic<uint64_t> total{1};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    std::mutex lock;
    RecordingLoad result;  // under lock
};

RecordingLoadTask::RecordingLoadTask(Load load) : m_state(std::make_shared<State>())
{
    // The thread captures a copy of the shared pointer and not the task itself, which may be gone
    // before the load returns.
    m_thread = std::thread([state = m_state, load = std::move(load)] {
        const RecordingReader::Progress progress = [&state](uint64_t done, uint64_t total) {
            state->done = done;
            state->total = std::max<uint64_t>(total, 1);
            return !state->cancelled.load();
        };
        RecordingLoad result = load(progress);
        std::lock_guard<std::mutex> hold(state->lock);
        state->result = std::move(result);
        // Set after the result is stored, so whoever sees finished finds the result in place.
        state->finished = true;
    });
}

RecordingLoadTask::~RecordingLoadTask()
{
    // After Cancel has detached the thread there is nothing to join; a finished thread is joined
    // without a long wait.
    if (!m_state->finished)
        Cancel();
    if (m_thread.joinable())
        m_thread.join();
}

bool RecordingLoadTask::Finished() const
{
    return m_state->finished || m_state->cancelled;
}

double RecordingLoadTask::Share() const
{
    return std::min(1.0, static_cast<double>(m_state->done) / static_cast<double>(m_state->total));
}

void RecordingLoadTask::Cancel()
{
    m_state->cancelled = true;
    // The thread keeps its share of the state and ends by itself; nobody waits for it.
    if (m_thread.joinable() && !m_state->finished)
        m_thread.detach();
}

RecordingLoad RecordingLoadTask::Take()
{
    RecordingLoad load;
    // Checked before the result, so a load that completed just as it was cancelled is dropped too.
    if (m_state->cancelled) {
        load.error = RecordingError::Cancelled;
        return load;
    }
    std::lock_guard<std::mutex> hold(m_state->lock);
    return std::move(m_state->result);
}
