#include "params/GbkText.h"

#include <iconv.h>

std::string Utf8ToGbk(const std::string& utf8)
{
    iconv_t converter = iconv_open("GBK", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return {};
    // GBK never needs more bytes than UTF-8 for the same text.
    std::string out(utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* dest = out.data();
    size_t outLeft = out.size();
    const size_t status = iconv(converter, &in, &inLeft, &dest, &outLeft);
    iconv_close(converter);
    if (status == static_cast<size_t>(-1) || inLeft != 0)
        return {};
    out.resize(out.size() - outLeft);
    return out;
}
