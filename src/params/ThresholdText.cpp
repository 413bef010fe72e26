#include "params/ThresholdText.h"

#include <cerrno>
#include <cwchar>
#include <cwctype>
#include <limits>

namespace {

std::wstring Trimmed(const std::wstring& text)
{
    size_t first = 0;
    size_t end = text.size();
    while (first < end && std::iswspace(text[first]))
        ++first;
    while (end > first && std::iswspace(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

// One wcstol pass that must take the whole text. long is 64 bits here and 32 bits on Windows, so
// the 32-bit range is checked explicitly to read the same on both.
std::optional<int32_t> ConvertWhole(const std::wstring& text, int base)
{
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    errno = 0;
    const long parsed = std::wcstol(begin, &end, base);
    if (end != begin + text.size() || errno == ERANGE || parsed < std::numeric_limits<int32_t>::min() ||
        parsed > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(parsed);
}

} // namespace

std::optional<int32_t> ReadThresholdText(const std::wstring& text)
{
    const std::wstring number = Trimmed(text);
    if (number.empty())
        return std::nullopt;
    if (const std::optional<int32_t> decimal = ConvertWhole(number, 10))
        return decimal;
    // Operators type hexadecimal too ("0x50", "ff").
    return ConvertWhole(number, 16);
}
