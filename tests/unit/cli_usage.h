#pragma once
// Command lines the parser must refuse, checked the same way for every command.
#include <string>
#include <vector>

namespace clitest {

struct UsageCase {
    std::vector<std::string> args;
    const char* message;  // a part of the one line on standard error
};

// Each exits with 2, prints nothing on standard output and one short line naming the fault.
void ExpectUsageFailures(const std::vector<UsageCase>& cases);

} // namespace clitest
