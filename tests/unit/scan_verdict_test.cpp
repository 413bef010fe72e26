// The colour of a scanned key's bar: the threshold's room against the key's own noise.
#include "tuning/ScanVerdict.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// An empty optional stands for a figure that was not measured. The name becomes part of the test's
// name, so it must be unique and hold only letters, digits and underscores.
struct VerdictCase {
    const char* name;
    std::optional<int> idleMargin;
    std::optional<double> touchMargin;
    std::optional<int> noisePp;
    MarginVerdict verdict;
};

class ScanVerdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(ScanVerdict, JudgesTheNarrowerSideAgainstTheNoise)
{
    const VerdictCase& c = GetParam();
    ScanFigures figures;
    figures.idleMargin = c.idleMargin;
    figures.touchMargin = c.touchMargin;
    figures.stats.noisePp = c.noisePp;
    EXPECT_EQ(JudgeMargin(figures), c.verdict);
}

// A negative margin on either side is Failing, however wide the other is. Otherwise the narrower
// measured side must reach the noise: 3.5 against 4 is Short, 4 against 4 is Enough. Noise of 0
// still asks for one count, so a margin of 0 is Short.
const VerdictCase kCases[] = {
    {"nothing_measured", std::nullopt, std::nullopt, std::nullopt, MarginVerdict::Unmeasured},
    {"idle_only_with_room", 20, std::nullopt, 6, MarginVerdict::Enough},
    {"idle_only_within_the_noise", 5, std::nullopt, 6, MarginVerdict::Short},
    {"both_sides_with_room", 30, 60.0, 4, MarginVerdict::Enough},
    {"press_side_within_the_noise", 30, 3.5, 4, MarginVerdict::Short},
    {"room_equal_to_the_noise_is_enough", 4, 40.0, 4, MarginVerdict::Enough},
    {"threshold_under_the_idle_maximum", -2, 80.0, 4, MarginVerdict::Failing},
    {"threshold_over_the_last_press", 40, -10.0, 4, MarginVerdict::Failing},
    {"a_noiseless_key_needs_one_count", 0, 50.0, 0, MarginVerdict::Short},
};
// The lambda names each test after its case instead of its index.
INSTANTIATE_TEST_SUITE_P(Cases, ScanVerdict, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<VerdictCase>& info) { return info.param.name; });

} // namespace
