// The CLI's voice on standard error: one failure line per run, and the tries of a reconnect that
// fail without failing the run.
#include "cli/Reporter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// A temporary file plays standard error, so what a Reporter writes can be read back. std::tmpfile
// returns null when it fails, which is why the tests assert on file before they use it; unique_ptr
// calls fclose only on a non-null pointer.
struct ErrorStream {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{std::tmpfile(), &std::fclose};

    std::string Text()
    {
        // C requires a flush or a repositioning between writing a stream and reading it. Reading
        // to the end leaves the position there, so a later write appends and a second Text()
        // returns the whole content again.
        std::fflush(file.get());
        std::rewind(file.get());
        std::string text;
        // c stays an int until the EOF test, since a char could not tell a 0xFF byte from EOF.
        for (int c = std::fgetc(file.get()); c != EOF; c = std::fgetc(file.get()))
            text += static_cast<char>(c);
        return text;
    }
};

TEST(CliReporterTest, OnlyTheFirstFailureIsPrintedWithItsDetail)
{
    ErrorStream err;
    ASSERT_NE(err.file, nullptr);
    Reporter reporter(err.file.get());
    reporter.ReportFailure({FailedStep::ReadSample});
    EXPECT_EQ(reporter.Fail(ExitCode::Device, "first"), ExitCode::Device);
    // A later failure still gets its own exit code back, though its text is dropped.
    EXPECT_EQ(reporter.Fail(ExitCode::File, "second"), ExitCode::File);

    const std::string text = err.Text();
    // Searching backwards from position 0 makes this a prefix test; the wording of the detail is
    // left to the next test.
    EXPECT_EQ(text.rfind("touchtuner-cli: first (", 0), 0u) << text;
    EXPECT_EQ(text.find("second"), std::string::npos) << text;
}

// The program words the controller's failures itself: the window's range sentence is Chinese and
// a failed sample read carries its channel-change text.
TEST(CliReporterTest, TheControllersFailuresAreWordedInTheProgramsEnglish)
{
    struct Case {
        CommandFailure failure;
        const char* line;
    };
    const Case cases[] = {
        {{FailedStep::ThresholdRange, 0, false, 3}, "touchtuner-cli: apply (channel 3: threshold outside 30..255)\n"},
        {{FailedStep::ReadSample}, "touchtuner-cli: apply (no reply to the sample read)\n"},
        {{FailedStep::EnterDebug, 5, true}, "touchtuner-cli: apply (Error Code: 05. Enter the debug failed.)\n"},
        {{FailedStep::BridgeLost}, "touchtuner-cli: apply (the HID bridge is gone)\n"},
    };
    for (const Case& c : cases) {
        // Each case needs its own Reporter, as one that has printed its first failure stays silent
        // for the rest.
        ErrorStream err;
        ASSERT_NE(err.file, nullptr);
        Reporter reporter(err.file.get());
        reporter.ReportFailure(c.failure);
        reporter.Fail(ExitCode::Device, "apply");
        EXPECT_EQ(err.Text(), c.line);
    }
}

TEST(CliReporterTest, AFailedTryLeavesNoLineAndNoDetailForTheRunsRealFailure)
{
    ErrorStream err;
    ASSERT_NE(err.file, nullptr);
    Reporter reporter(err.file.get());
    {
        QuietFailures quiet(reporter);
        reporter.ReportFailure({FailedStep::ReadSample});
        EXPECT_EQ(reporter.Fail(ExitCode::Device, "the board did not enter debug mode"), ExitCode::Device);
        // Reported after Fail, so this detail is still pending when the quiet scope ends. If it
        // survived, the line below would end in a parenthesis.
        reporter.ReportFailure({FailedStep::ReadSample});
    }
    EXPECT_EQ(err.Text(), "");

    reporter.Fail(ExitCode::File, "cannot write out.csv");
    EXPECT_EQ(err.Text(), "touchtuner-cli: cannot write out.csv\n");
}

} // namespace
