/*
 * Checks how a program's arguments are split between a toolkit that takes only readable text and a
 * list of raw byte strings, and how such bytes are written out for display. The first test passes
 * each argv through SplitByConversion with a predicate that itself rests on EscapedBytes. A change
 * to the escaping can therefore fail both tests, and the second one shows which byte sequence is
 * behind it.
 */
#include "shell/ProgramArguments.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A toolkit that reads UTF-8 only.
bool Utf8Only(const char* argument)
{
    // An escape in the output means some byte was not part of valid UTF-8. The search cannot tell
    // an escape from a literal backslash and x, so no case may contain those as text.
    return EscapedBytes(argument).find("\\x") == std::string::npos;
}

TEST(ProgramArgumentsTest, TheToolkitGetsWhatItCanReadAndTheRestIsKeptAsBytes)
{
    struct Case {
        const char* name;
        std::vector<std::string> argv;
        std::vector<std::string> text;  // without the ending null entry
        std::vector<std::string> bytesOnly;
    };
    // The program name keeps its place in the text even when it cannot be read:
    // "/opt/\xff/touchtuner" becomes "touchtuner" and nothing goes to bytesOnly. Literals such as
    // "\xff" "a" are written in two parts because a hex escape would otherwise take the a as
    // another digit.
    const Case cases[] = {
        {"nothing given", {"touchtuner"}, {"touchtuner"}, {}},
        {"a readable name", {"touchtuner", "会话.csv"}, {"touchtuner", "会话.csv"}, {}},
        {"a Latin-1 name", {"touchtuner", "caf\xe9.csv"}, {"touchtuner"}, {"caf\xe9.csv"}},
        {"mixed, in order",
         {"touchtuner", "\xff" "a", "b.csv", "\xfe" "c"},
         {"touchtuner", "b.csv"},
         {"\xff" "a", "\xfe" "c"}},
        {"an unreadable program name", {"/opt/\xff/touchtuner", "x.csv"}, {"touchtuner", "x.csv"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // argv needs writable pointers, so the case is copied. The pointers lead into these
        // strings, which must not be moved or resized afterwards.
        std::vector<std::string> storage = c.argv;
        std::vector<char*> argv;
        for (std::string& argument : storage)
            argv.push_back(argument.data());
        const SplitArguments split = SplitByConversion(static_cast<int>(argv.size()), argv.data(), Utf8Only);
        // One entry more than expected, for the ending null. It is an ASSERT because the loop
        // below indexes split.text.
        ASSERT_EQ(split.text.size(), c.text.size() + 1);
        EXPECT_EQ(split.text.back(), nullptr) << "ends as argv does";
        for (size_t i = 0; i < c.text.size(); ++i)
            EXPECT_STREQ(split.text[i], c.text[i].c_str());
        EXPECT_EQ(split.bytesOnly, c.bytesOnly);
    }
}

TEST(ProgramArgumentsTest, EscapedBytesKeepWholeUtf8CharactersAndEscapeTheRest)
{
    struct Case {
        std::string bytes;
        std::string shown;
    };
    const Case cases[] = {
        {"plain.csv", "plain.csv"},
        {"会话 1.csv", "会话 1.csv"},
        {"caf\xe9.csv", "caf\\xE9.csv"},
        {"\xe4\xbc", "\\xE4\\xBC"},                   // a character cut short
        {"\xc0\xaf", "\\xC0\\xAF"},                   // an overlong '/'
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},          // a surrogate
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}, // past U+10FFFF
        {"\xf0\x9f\x98\x80!", "\xf0\x9f\x98\x80!"},   // four bytes, valid
        {"a\xff\xfe" "b", "a\\xFF\\xFEb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapedBytes(c.bytes), c.shown) << c.shown;
}

} // namespace
