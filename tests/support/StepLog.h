#pragma once
// What a link did, in order, without a clock: the pauses it asked its pacer for and the commands it
// put on the bridge. Tests compare these steps instead of timing the bytes on the line, so they hold
// on a machine of any speed or load.
#include "debug/Pacer.h"
#include "device/HidBackend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Steps as text ("pause 50", "cmd 64"), appended from any thread.
class StepLog {
public:
    void Add(std::string step)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_steps.push_back(std::move(step));
    }
    bool Contains(const std::string& step) const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return std::find(m_steps.begin(), m_steps.end(), step) != m_steps.end();
    }
    std::vector<std::string> Steps() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_steps;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_steps.clear();
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_steps;
};

// Waits for the step while the GUI thread does not pump: whatever the workers hand over stays
// queued. The bound only ends a wait for a step that must come.
inline bool AwaitStepWithoutPumping(const StepLog& steps, const std::string& step)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!steps.Contains(step) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return steps.Contains(step);
}

inline std::string PauseStep(std::chrono::milliseconds time)
{
    return "pause " + std::to_string(time.count());
}

inline std::string CommandStep(uint8_t opcode)
{
    char text[8];
    std::snprintf(text, sizeof text, "cmd %02X", opcode);
    return text;
}

// Notes each pause, then keeps it as a real session would, so the board still gets its time.
class RecordingPacer : public Pacer {
public:
    explicit RecordingPacer(StepLog& log) : m_log(log) {}
    void Pause(std::chrono::milliseconds time) override
    {
        m_log.Add(PauseStep(time));
        SleepingPacer().Pause(time);
    }

private:
    StepLog& m_log;
};

// Passes everything to the backend it wraps, notes the opcode of every command report written and
// "refused" for every report the device would not take or give (it is gone) and "no reply" for
// every read that timed out.
class CommandLoggingBackend : public HidBackend {
public:
    CommandLoggingBackend(std::shared_ptr<HidBackend> inner, StepLog& log) : m_inner(std::move(inner)), m_log(log) {}

    std::vector<HidDeviceInfo> Enumerate() override { return m_inner->Enumerate(); }
    std::unique_ptr<HidDevice> OpenPath(const std::string& path) override
    {
        std::unique_ptr<HidDevice> device = m_inner->OpenPath(path);
        if (device == nullptr)
            return nullptr;
        return std::make_unique<Device>(std::move(device), m_log);
    }

private:
    class Device : public HidDevice {
    public:
        Device(std::unique_ptr<HidDevice> inner, StepLog& log) : m_inner(std::move(inner)), m_log(log) {}
        int Write(const uint8_t* report, size_t size) override
        {
            // A command report: direction 1 or 2, then the 12-byte block's length, then the opcode.
            if (size > 4 && (report[1] == 1 || report[1] == 2) && report[3] == 12)
                m_log.Add(CommandStep(report[4]));
            const int written = m_inner->Write(report, size);
            if (written < 0)
                m_log.Add("refused");
            return written;
        }
        int Read(uint8_t* data, size_t size, int timeoutMs) override
        {
            const int read = m_inner->Read(data, size, timeoutMs);
            // A bridge pulled between a poll's request and its reply is first met here.
            if (read < 0)
                m_log.Add("refused");
            // A read without a wait only empties the queue of replies that came too late.
            if (read == 0 && timeoutMs != 0)
                m_log.Add("no reply");
            return read;
        }

    private:
        std::unique_ptr<HidDevice> m_inner;
        StepLog& m_log;
    };

    std::shared_ptr<HidBackend> m_inner;
    StepLog& m_log;
};
