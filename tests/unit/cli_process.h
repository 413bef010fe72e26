#pragma once
// touchtuner-cli (or another of the programs) as a child process for the tests: arguments in, exit
// code and both outputs back.
#include <chrono>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace clitest {

// The program's path, empty when the target was not built.
const char* CliProgram();

// Polls condition until it holds or the time is up; returns its last value.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// A fresh folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    std::string Path(const std::string& name) const { return m_path + "/" + name; }
    std::vector<std::string> Names() const;

private:
    std::string m_path;
};

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

struct CliOutcome {
    int exitCode = -1;  // -1: did not exit in time (killed)
    std::string out;
    std::string err;
};

// Where the child's standard output goes: a file, or a pipe the test reads only in Finish (a
// consumer that falls behind).
enum class OutputTo { File, Pipe };

class CliProcess {
public:
    explicit CliProcess(const std::vector<std::string>& args, OutputTo output = OutputTo::File);
    // Another program than touchtuner-cli, given by its path.
    CliProcess(const std::string& program, const std::vector<std::string>& args, OutputTo output = OutputTo::File);
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    std::string OutSoFar() const;
    // Pipe mode: reads the child's output until enough(bytes so far) holds or the time is up, then
    // closes the read end, as a reader such as head does. Returns the bytes read.
    std::string ReadThenClose(const std::function<bool(const std::string&)>& enough,
                              std::chrono::milliseconds timeout);
    void Signal(int signal);
    // Waits for the exit (draining the pipe); a child still running after the timeout is killed.
    CliOutcome Finish(std::chrono::milliseconds timeout = std::chrono::seconds(30));

private:
    // The pipe's bytes until enough holds, the child closes it or the deadline passes; then closes
    // the read end.
    std::string ReadPipe(const std::function<bool(const std::string&)>& enough,
                         std::chrono::steady_clock::time_point deadline);

    TempFolder m_folder;
    pid_t m_pid = -1;
    int m_pipe = -1;  // read end of the child's standard output in Pipe mode
};

CliOutcome RunCli(const std::vector<std::string>& args);

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

} // namespace clitest
