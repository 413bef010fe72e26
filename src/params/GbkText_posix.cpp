#include "params/GbkText.h"

#include <iconv.h>

namespace {

// The whole text converted, or false; room is the most bytes the result can take.
bool Convert(const char* to, const char* from, const std::string& text, size_t room, std::string& converted)
{
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string out(room, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* dest = out.data();
    size_t outLeft = out.size();
    const size_t status = iconv(converter, &in, &inLeft, &dest, &outLeft);
    iconv_close(converter);
    if (status == static_cast<size_t>(-1) || inLeft != 0)
        return false;
    out.resize(out.size() - outLeft);
    converted = std::move(out);
    return true;
}

} // namespace

std::string Utf8ToGbk(const std::string& utf8)
{
    // GBK never needs more bytes than UTF-8 for the same text.
    std::string gbk;
    return Convert("GBK", "UTF-8", utf8, utf8.size(), gbk) ? gbk : std::string();
}

bool GbkToUtf8(const std::string& gbk, std::string& utf8)
{
    // A GBK character takes two bytes and its UTF-8 form at most three.
    return Convert("UTF-8", "GBK", gbk, gbk.size() * 2 + 1, utf8);
}
