#include "params/ThresholdText.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const wchar_t* text;
    int32_t expected;
};

TEST(ThresholdTextTest, ReadsDecimalThenHexadecimalLikeWcstol)
{
    const Case cases[] = {
        {L"120", 120},
        {L"0x50", 80}, // decimal stops at x, hexadecimal takes 0x50
        {L"0X1E", 30},
        {L"0x1e", 30},
        {L"ff", 255},
        {L"1A", 26},
        {L"12 ", 18}, // the trailing blank sends it to the hexadecimal pass
        {L"-7", -7},
        {L"+12", 12},
        {L"-ff", -255},
        {L"abc", 2748},
        {L"", 0},
        {L"xyz", 0},
        {L"0x", 0}, // the 0 is a digit; the x is not
        {L" 45", 45},
        {L"\t45", 45},
        {L"2147483647", 2147483647},
        {L"-2147483648", -2147483647 - 1},
        // Past the 32-bit range in both bases, although a 64-bit long holds it.
        {L"99999999999", 0},
        {L"2147483648", 0},
        {L"ffffffff", 0},
        {L"7fffffff", 2147483647},
        // The decimal value stays when the hexadecimal pass overflows.
        {L"2147483647 ", 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadThresholdText(c.text), c.expected) << testing::PrintToString(std::wstring(c.text));
}

} // namespace
