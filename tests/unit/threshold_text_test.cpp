#include "params/ThresholdText.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const wchar_t* text;
    std::optional<int32_t> expected; // none: unreadable
};

TEST(ThresholdTextTest, ReadsOneWholeDecimalOrHexadecimalNumber)
{
    const Case cases[] = {
        {L"120", 120},
        {L"0x50", 80},
        {L"0X1E", 30},
        {L"0x1e", 30},
        {L"ff", 255},
        {L"1A", 26},
        {L"abc", 2748}, // one hexadecimal number, out of range
        {L"12abc", 0x12abc},
        {L"-7", -7},
        {L"+12", 12},
        {L"-ff", -255},
        {L"2147483647", 2147483647},
        {L"-2147483648", -2147483647 - 1},
        {L"7fffffff", 2147483647},
        // Surrounding white space is trimmed, not read as the end of a decimal number.
        {L"50 ", 50},
        {L" 50", 50},
        {L"\t45\n", 45},
        {L" ff ", 255},
        {L"12 ", 12},
        {L"2147483647 ", 2147483647},
        // Neither base reads the whole text.
        {L"25.5", std::nullopt},
        {L"60,", std::nullopt},
        {L"1 2", std::nullopt},
        {L"- 5", std::nullopt},
        {L"", std::nullopt},
        {L"   ", std::nullopt},
        {L"xyz", std::nullopt},
        {L"0x", std::nullopt},
        {L"+", std::nullopt},
        {L"50g", std::nullopt},
        // Past the 32-bit range in both bases, although a 64-bit long holds it.
        {L"99999999999", std::nullopt},
        {L"2147483648", std::nullopt},
        {L"ffffffff", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadThresholdText(c.text), c.expected) << testing::PrintToString(std::wstring(c.text));
}

} // namespace
