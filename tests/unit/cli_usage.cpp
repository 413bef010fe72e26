#include "cli_usage.h"

#include "cli_process.h"

#include <gtest/gtest.h>

namespace clitest {

void ExpectUsageFailures(const std::vector<UsageCase>& cases)
{
    for (const UsageCase& c : cases) {
        // Bounded: a time that never ends must not hang the test.
        const CliOutcome outcome = CliProcess(c.args).Finish(std::chrono::seconds(10));
        EXPECT_EQ(outcome.exitCode, 2) << c.message << "\n" << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        EXPECT_LT(outcome.err.size(), 200u) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
}

} // namespace clitest
