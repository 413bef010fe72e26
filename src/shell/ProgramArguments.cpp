#include "shell/ProgramArguments.h"

#include <cstdio>

namespace {

// A name the toolkit can read stands in for a program name it cannot, which it would drop and
// take the first argument for the name instead.
char kProgramName[] = "touchtuner";

// The length of the well-formed UTF-8 character at text[at], 0 when there is none.
size_t Utf8CharacterLength(const std::string& text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80;  // the first continuation byte's bounds, which rule out overlong
    unsigned char high = 0xBF; // forms, surrogates and values past U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

SplitArguments SplitByConversion(int argc, char** argv, const std::function<bool(const char*)>& convertible)
{
    SplitArguments split;
    split.text.push_back(argc > 0 && convertible(argv[0]) ? argv[0] : kProgramName);
    for (int i = 1; i < argc; ++i) {
        if (convertible(argv[i]))
            split.text.push_back(argv[i]);
        else
            split.bytesOnly.emplace_back(argv[i]);
    }
    split.text.push_back(nullptr);
    return split;
}

std::string EscapedBytes(const std::string& bytes)
{
    std::string shown;
    for (size_t at = 0; at < bytes.size();) {
        const size_t length = Utf8CharacterLength(bytes, at);
        if (length > 0) {
            shown.append(bytes, at, length);
            at += length;
            continue;
        }
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(bytes[at]));
        shown += escape;
        ++at;
    }
    return shown;
}
