#pragma once
// The program's one voice on standard error. A script reads one line per failure, so only the
// first failure of a run is printed; what the controller said about it goes in brackets behind it,
// in the program's own English words.
#include "debug/TouchController.h"

#include <cstdio>
#include <string>

// Exit codes scripts can tell apart.
enum class ExitCode {
    Ok = 0,
    Usage = 2,   // options, lists, values
    Device = 3,  // no bridge, port, reply, status, lost link
    File = 4,    // output not writable, table file unreadable
    SamplesDropped = 5,  // a stream that ran to its end but lost samples to a slow output
};

class Reporter : public StatusSink {
public:
    explicit Reporter(std::FILE* err) : m_err(err) {}

    // The controller's failures: kept, worded, as the detail of the next Fail.
    void ReportFailure(const CommandFailure& failure) override;
    // Prints "touchtuner-cli: text" unless a failure was printed already; returns code.
    ExitCode Fail(ExitCode code, const std::string& text);
    // A line that is not a failure; the same warning twice in a row is printed once.
    void Warn(const std::string& text);
    // "touchtuner-cli: text": what became of a run's output after its failure.
    void Note(const std::string& text);

private:
    friend class QuietFailures;

    std::FILE* m_err;
    std::string m_detail;
    std::string m_lastWarning;
    bool m_failed = false;
    bool m_quiet = false;
};

// A try that may fail without failing the run (a device looked at while waiting for it to return):
// while one lives, failures are neither printed nor kept, so the run's real failure, if one comes,
// is still printed, with its own detail.
class QuietFailures {
public:
    explicit QuietFailures(Reporter& reporter) : m_reporter(reporter) { m_reporter.m_quiet = true; }
    ~QuietFailures()
    {
        m_reporter.m_quiet = false;
        m_reporter.m_detail.clear();
    }
    QuietFailures(const QuietFailures&) = delete;
    QuietFailures& operator=(const QuietFailures&) = delete;

private:
    Reporter& m_reporter;
};
