#include "params/ThresholdText.h"

#include <cerrno>
#include <cwchar>
#include <limits>

namespace {

struct Conversion {
    bool tookDigits = false;
    bool fits = false;     // no overflow of the 32-bit value
    bool complete = false; // the digits run to the end of the text
    int32_t value = 0;
};

// One wcstol pass. long is 64 bits here and 32 bits on Windows, so the 32-bit range is checked
// explicitly to read the same on both.
Conversion Convert(const std::wstring& text, int base)
{
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    errno = 0;
    const long parsed = std::wcstol(begin, &end, base);
    Conversion result;
    result.tookDigits = end != begin;
    result.fits = errno != ERANGE && parsed >= std::numeric_limits<int32_t>::min() &&
                  parsed <= std::numeric_limits<int32_t>::max();
    if (result.tookDigits && result.fits) {
        result.value = static_cast<int32_t>(parsed);
        result.complete = end == begin + text.size();
    }
    return result;
}

} // namespace

int32_t ReadThresholdText(const std::wstring& text)
{
    int32_t value = 0;
    const Conversion decimal = Convert(text, 10);
    if (decimal.tookDigits && decimal.fits)
        value = decimal.value;
    if (decimal.complete)
        return value;
    // Operators type hexadecimal too ("0x50", "ff"); a half-read decimal gets a second chance.
    const Conversion hexadecimal = Convert(text, 16);
    if (hexadecimal.tookDigits && hexadecimal.fits)
        value = hexadecimal.value;
    return value;
}
