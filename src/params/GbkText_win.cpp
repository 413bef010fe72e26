#include "params/GbkText.h"

#include "device/WideText.h"

#include <windows.h>

namespace {

// Code page 936 is GBK.
constexpr UINT kGbkCodePage = 936;

} // namespace

std::string Utf8ToGbk(const std::string& utf8)
{
    const std::wstring wide = WideFromUtf8(utf8);
    if (wide.empty())
        return {};
    const int length = static_cast<int>(wide.size());
    // No best-fit: a character without a GBK form fails the conversion instead of turning into '?'.
    BOOL lost = FALSE;
    const int size =
        WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr, 0, nullptr, &lost);
    if (size <= 0 || lost)
        return {};
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), length, out.data(), size, nullptr, &lost);
    return lost ? std::string() : out;
}

bool GbkToUtf8(const std::string& gbk, std::string& utf8)
{
    if (gbk.empty()) {
        utf8.clear();
        return true;
    }
    const int length = static_cast<int>(gbk.size());
    // Invalid bytes fail the conversion instead of turning into replacement characters.
    const int size = MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, gbk.data(), length, nullptr, 0);
    if (size <= 0)
        return false;
    std::wstring wide(static_cast<size_t>(size), L'\0');
    if (MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, gbk.data(), length, wide.data(), size) != size)
        return false;
    utf8 = Utf8FromWide(wide);
    return true;
}
