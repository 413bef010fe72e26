/*
 * Runs a program as a child process and gathers its exit code and outputs. The constructor spawns
 * it with standard error going to a file in the object's own temporary folder, and standard output
 * to a file there or to a pipe. Finish drains an open pipe, waits for the exit or kills the child,
 * then reads the files. It clears m_pid, so a later call, including the destructor's, returns a
 * blank outcome at once.
 */
#include "cli_process.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace clitest {

const char* CliProgram()
{
    return TOUCHTUNER_CLI_PROGRAM;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        // The condition gets one last look after the deadline, so a change during the final sleep
        // still counts.
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "touchtuner-cli-XXXXXX").string();
    // mkdtemp fills in the X's in place. On failure m_path stays empty, and the destructor then
    // removes nothing.
    if (mkdtemp(pattern.data()) != nullptr)
        m_path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

std::vector<std::string> TempFolder::Names() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path))
        names.push_back(entry.path().filename().string());
    return names;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    // A file that cannot be opened reads as empty text.
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

CliProcess::CliProcess(const std::vector<std::string>& args, OutputTo output) : CliProcess(CliProgram(), args, output)
{
}

CliProcess::CliProcess(const std::string& program, const std::vector<std::string>& args, OutputTo output)
{
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings of all, so all must be complete before this loop and outlive
    // the spawn.
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    // Files, not pipes: a chatty child can never block on a full pipe while the test waits.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    int pipeEnds[2] = {-1, -1};
    // Close-on-exec keeps the original pipe ends out of the child; the copy made by dup2 stays
    // open as its standard output. If no pipe can be made, output falls back to the file.
    if (output == OutputTo::Pipe && pipe2(pipeEnds, O_CLOEXEC) == 0) {
        m_pipe = pipeEnds[0];
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_folder.Path("out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_folder.Path("err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&m_pid, all[0].c_str(), &actions, nullptr, argv.data(), environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end, reading the pipe would not reach end of file after the
    // child exits.
    if (pipeEnds[1] >= 0)
        close(pipeEnds[1]);
}

CliProcess::~CliProcess()
{
    // With no time allowed, a child still running is killed and reaped.
    Finish(std::chrono::milliseconds(0));
}

std::string CliProcess::ReadPipe(const std::function<bool(const std::string&)>& enough,
                                 std::chrono::steady_clock::time_point deadline)
{
    std::string bytes;
    char buffer[65536];
    while (!enough(bytes)) {
        // Rounds down to whole milliseconds, so less than one left counts as time up.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{m_pipe, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            break;
        const ssize_t n = read(m_pipe, buffer, sizeof buffer);
        // Zero means the write end is closed, a negative value a read error; the bytes gathered so
        // far are returned either way.
        if (n <= 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    close(m_pipe);
    m_pipe = -1;
    return bytes;
}

std::string CliProcess::ReadThenClose(const std::function<bool(const std::string&)>& enough,
                                      std::chrono::milliseconds timeout)
{
    return m_pipe >= 0 ? ReadPipe(enough, std::chrono::steady_clock::now() + timeout) : std::string();
}

std::string CliProcess::OutSoFar() const
{
    return ReadWholeFile(m_folder.Path("out"));
}

void CliProcess::Signal(int signal)
{
    // The guard matters: kill with -1 would signal every process the user may signal.
    if (m_pid > 0)
        kill(m_pid, signal);
}

CliOutcome CliProcess::Finish(std::chrono::milliseconds timeout)
{
    CliOutcome outcome;
    if (m_pid <= 0)
        return outcome;
    // Noted now because ReadPipe resets m_pipe to -1.
    const bool piped = m_pipe >= 0;
    // Draining comes before the wait, since a child blocked on a full pipe could not exit. Both
    // steps get the full timeout, so the call can take about twice as long.
    if (piped)
        outcome.out = ReadPipe([](const std::string&) { return false; }, std::chrono::steady_clock::now() + timeout);
    int status = 0;
    const bool exited = WaitFor([&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }, timeout);
    if (!exited) {
        kill(m_pid, SIGKILL);
        // Reaps the killed child so that no zombie remains. exitCode stays -1, as it does for a
        // child ended by a signal.
        waitpid(m_pid, &status, 0);
    } else if (WIFEXITED(status)) {
        outcome.exitCode = WEXITSTATUS(status);
    }
    m_pid = -1;
    if (!piped)
        outcome.out = ReadWholeFile(m_folder.Path("out"));
    outcome.err = ReadWholeFile(m_folder.Path("err"));
    return outcome;
}

CliOutcome RunCli(const std::vector<std::string>& args)
{
    return CliProcess(args).Finish();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final line end adds no empty line: "a\nb\n" gives two lines, while "a\n\nb" gives three.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace clitest
