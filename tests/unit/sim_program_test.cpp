// touchtuner-sim as a user runs it: the first line names a tty that a termios open can use, and
// the board streams once it gets a start frame.
#include "sim_test_helpers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using simtest::Bytes;
using simtest::DecodeFrames;
using simtest::Frame;

namespace {

// Runs the program with its stdout on a pipe; killed and reaped when the test ends.
class SimProgram {
public:
    explicit SimProgram(std::vector<std::string> args) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        args.insert(args.begin(), TOUCHTUNER_SIM_PROGRAM);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        m_out = out[0];
    }
    ~SimProgram() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out >= 0) close(m_out);
    }

    // The first line of stdout, without its line end; empty when none came within two seconds.
    std::string FirstLine() {
        std::string line;
        pollfd pfd{m_out, POLLIN, 0};
        while (poll(&pfd, 1, 2000) == 1) {
            char c = 0;
            if (read(m_out, &c, 1) != 1 || c == '\n') return line;
            line += c;
        }
        return {};
    }

    // Sends SIGTERM; the exit status, or -1 when the program did not end normally.
    int Terminate() {
        kill(m_pid, SIGTERM);
        int status = 0;
        const pid_t done = waitpid(m_pid, &status, 0);
        m_pid = -1;
        return done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool Started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
    int m_out = -1;
};

// Opens the program's tty as a raw 115200 8N1 line, sends a start frame and collects frames until
// at least count have come (or three seconds have passed).
std::vector<Frame> StartAndRead(const std::string& path, size_t count) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_GE(fd, 0) << path;
    if (fd < 0) return {};
    termios settings{};
    EXPECT_EQ(tcgetattr(fd, &settings), 0);
    cfmakeraw(&settings);
    cfsetispeed(&settings, B115200);
    cfsetospeed(&settings, B115200);
    settings.c_cflag |= CLOCAL | CREAD;
    EXPECT_EQ(tcsetattr(fd, TCSANOW, &settings), 0);

    const uint8_t start[] = {0x55, 0x56, 0x06, 0x00, 0x00, 0x00};
    EXPECT_EQ(write(fd, start, sizeof start), 6);
    Bytes got;
    simtest::WaitFor(
        [&] {
            uint8_t buffer[512];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0) got.insert(got.end(), buffer, buffer + n);
            return DecodeFrames(got).size() >= count;
        },
        std::chrono::seconds(20));
    close(fd);
    return DecodeFrames(got);
}

TEST(SimProgram, PrintsATtyThatStreamsAfterAStartFrame) {
    if (std::string(TOUCHTUNER_SIM_PROGRAM).empty()) GTEST_SKIP() << "touchtuner-sim is not built";
    SimProgram program({"--channels", "6", "--seed", "3", "--rate", "500"});
    ASSERT_TRUE(program.Started());
    const std::string path = program.FirstLine();
    ASSERT_EQ(path.rfind("/dev/", 0), 0u) << "first line: '" << path << "'";

    const std::vector<Frame> frames = StartAndRead(path, 17);
    ASSERT_GE(frames.size(), 17u);
    EXPECT_EQ(frames[0].type, 6);
    EXPECT_EQ(frames[0].word1, 6);  // --channels reached the board
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(frames[i].type, 5);
        EXPECT_EQ(frames[i].word1, i - 1);
    }
    for (size_t i = 7; i < frames.size(); ++i) EXPECT_EQ(frames[i].type, 7);

    EXPECT_EQ(program.Terminate(), 0);
}

// A key held from the start and no touches of the board's own: every sample carries that key's bit
// alone.
TEST(SimProgram, HoldsThePressedKey) {
    if (std::string(TOUCHTUNER_SIM_PROGRAM).empty()) GTEST_SKIP() << "touchtuner-sim is not built";
    SimProgram program({"--press", "2", "--no-touches", "--no-spikes"});
    ASSERT_TRUE(program.Started());
    const std::vector<Frame> frames = StartAndRead(program.FirstLine(), 30);
    ASSERT_GE(frames.size(), 30u);
    // Past the table frames and the 30 ms the level takes to rise.
    for (size_t i = 12; i < frames.size(); ++i) {
        ASSERT_EQ(frames[i].type, 7) << i;
        EXPECT_EQ(frames[i].word3, 0b10) << i;
    }
    EXPECT_EQ(program.Terminate(), 0);
}

TEST(SimProgram, RefusesUnknownOptionsAndFaults) {
    if (std::string(TOUCHTUNER_SIM_PROGRAM).empty()) GTEST_SKIP() << "touchtuner-sim is not built";
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"--fault", "late-reply"}, {"--channels", "11"}, {"--bogus"}, {"--press", "11"}, {"--press", "1@x"}}) {
        SimProgram program(args);
        ASSERT_TRUE(program.Started());
        EXPECT_TRUE(program.FirstLine().empty()) << args[0];
        EXPECT_EQ(program.Terminate(), 2) << args[0];
    }
}

}  // namespace
