// The window program as a process of its own (its main and start-up, with a simulated board): a
// request to end it from outside while it records closes it as its close button does, its recording
// whole; a file name on its command line that is not UTF-8 is opened by its bytes.
#include "ScratchFolder.h"

#include "record/RecordingReader.h"
#include "unit/cli_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;

// Sets environment variables for the programs started while it lives.
class EnvironmentFor {
public:
    EnvironmentFor(std::initializer_list<std::pair<const char*, std::optional<std::string>>> values)
    {
        for (const auto& [name, value] : values) {
            const char* before = std::getenv(name);
            m_before.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
            Set(name, value);
        }
    }
    ~EnvironmentFor()
    {
        for (const auto& [name, value] : m_before)
            Set(name, value);
    }

private:
    static void Set(const std::string& name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_before;
};

// The probe with its settings in a home of its own, never the user's.
struct WindowStart {
    std::optional<std::string> record;
    bool dialog = false;
    std::string locale = "C.UTF-8";
};

std::unique_ptr<clitest::CliProcess> StartWindow(const ScratchFolder& home, const WindowStart& start,
                                                 const std::vector<std::string>& args)
{
    const EnvironmentFor environment{{"HOME", home.Path("")},
                                     {"LC_ALL", start.locale},
                                     {"TOUCHTUNER_PROBE_RECORD", start.record},
                                     {"TOUCHTUNER_PROBE_DIALOG", start.dialog ? std::optional<std::string>("1") : std::nullopt}};
    return std::make_unique<clitest::CliProcess>(TOUCHTUNER_WINDOW_PROBE, args);
}

// Also while a dialog waits for the operator over the window: it is cancelled first.
TEST(WindowProcessTest, AnEndRequestedFromOutsideKeepsTheRecordingWhole)
{
    struct Case {
        int signal;
        bool dialog;
        const char* said;  // what the probe says once it is ready for the signal
    };
    for (const Case& c : {Case{SIGTERM, false, "recording"}, Case{SIGHUP, false, "recording"},
                          Case{SIGINT, false, "recording"}, Case{SIGTERM, true, "dialog"}}) {
        const int signal = c.signal;
        SCOPED_TRACE(std::string(strsignal(signal)) + (c.dialog ? " over a dialog" : ""));
        ScratchFolder folder;
        const std::string path = folder.Path("session.csv");
        auto window = StartWindow(folder, {path, c.dialog}, {});
        ASSERT_TRUE(clitest::WaitFor([&] { return window->OutSoFar().find(c.said) != std::string::npos; }, 60s))
            << window->OutSoFar();

        window->Signal(signal);

        const clitest::CliOutcome outcome = window->Finish(60s);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        const std::string text = clitest::ReadWholeFile(path);
        ASSERT_FALSE(text.empty()) << "the recording was put in place";
        EXPECT_EQ(text.back(), '\n') << "it ends on a whole row";
        const RecordingLoad load = RecordingReader().Read(path);
        ASSERT_EQ(load.error, RecordingError::None) << "line " << load.line;
        EXPECT_GE(load.records->EndIndex(), 100u);
    }
}

// In a UTF-8 locale the toolkit cannot read the name at all and is not given it: the status shows it
// escaped. In the C locale the toolkit reads each byte as a character of its own: the file is still
// opened by the bytes it was named by.
TEST(WindowProcessTest, AFileNameThatIsNotUtf8IsOpenedByItsBytes)
{
    struct Case {
        const char* locale;
        bool shownEscaped;
    };
    for (const Case& c : {Case{"C.UTF-8", true}, Case{"C", false}}) {
        SCOPED_TRACE(c.locale);
        ScratchFolder folder;
        const std::string path = folder.Path("caf\xe9 \xff.csv");
        clitest::WriteWholeFile(path, "time_ms,channel,sample,touch_mask\n0,1,5,0\n5,1,6,0\n");
        auto window = StartWindow(folder, {std::nullopt, false, c.locale}, {path});
        ASSERT_TRUE(clitest::WaitFor([&] { return window->OutSoFar().find('\n') != std::string::npos; }, 60s));

        const std::string status = window->OutSoFar();
        const std::string opened = "status: 已打开录制：";
        const std::string samples = "，2 个样本\n";
        if (c.shownEscaped) {
            EXPECT_EQ(status, opened + folder.Path("caf\\xE9 \\xFF.csv") + samples);
        }
        EXPECT_EQ(status.rfind(opened, 0), 0u) << status;
        EXPECT_GE(status.size(), samples.size());
        EXPECT_EQ(status.substr(status.size() - std::min(status.size(), samples.size())), samples) << status;
        window->Signal(SIGTERM);
        const clitest::CliOutcome outcome = window->Finish(60s);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.err.find("couldn't be converted"), std::string::npos) << outcome.err;
    }
}

} // namespace
