/*
 * Fills a fixed template to build the parameter header as one string. BuildParameterHeader limits
 * the channel count, swaps each placeholder for the channel rows, the identifiers, the count or a
 * block of comments, then converts line ends and encoding. The same limited count feeds both lists
 * and CHANNELNUM, so the three agree.
 */
#include "params/ParameterHeader.h"

#include "params/GbkText.h"

#include <algorithm>

namespace {

// The firmware's compiler reads its sources as GBK with CR LF line ends; the text is kept here
// as UTF-8 with plain line feeds and converted at the end.
const char* const kTemplate =
    "#ifndef __PARA_H_\n"
    "#define __PARA_H_\n"
    "\n"
    "#include \"tsc.h\"\n"
    "\n"
    "head_3content\n"
    "const unsigned int code INER_PARA[]=\n"
    "{iner_para_cfg};\n"
    "\n"
    "head_2content\n"
    "hc21\n"
    "#define PC_MODE\n"
    "hc22\n"
    "#define CHANNELNUM cn_t\n"
    "\n"
    "head_content\n"
    "\n"
    "const unsigned char code Para_Config_CH[CHANNELNUM*2] =\n"
    "{head_para_config};\n"
    "\n"
    "#endif";

// Each of these blocks opens with a line feed, so the placeholder's own line turns empty and the
// text starts on the next one.
const char* const kCommentA =
    "\n//参数修改建议:"
    "\n//下方为通道参数，一行为一个通道的配置的2个参数"
    "\n//参数表行数需要与开启的通道数严格对齐！"
    "\n//参数从左到右修改建议："
    "\n//1.通道映射。软件通道对应硬件TK通道的序号,通道行数必须与触摸通道数CHANNELNUM一致"
    "\n"
    "\n//2.触发阈值。如果覆盖物太厚或手指按键面积不够，导致无法触发，可将此值减小；如果易误触，适当调大。范围 30~250"
    "\n"
    "\n//3.以下内容：第n行，代表第n个软件通道参数。";
const char* const kCommentB =
    "\n//内部参数据,"
    "\n//勿擅自修改，出现应用性问题咨询工程师修改";
const char* const kCommentC = "\n//PC通信与通道使用数,用户进行调整";
const char* const kCommentD = "\n//激活上位机模式";
const char* const kCommentE = "\n//当前使用通道数";

// The firmware keeps one unsigned byte per value.
std::string ByteText(int32_t value)
{
    // Values wrap modulo 256: 300 is written as 44 and -1 as 255. to_string takes the byte as an
    // integer, so it gives digits, not a character.
    return std::to_string(static_cast<uint8_t>(value));
}

// "map,threshold," per channel, one channel per line, no comma after the last value.
std::string ChannelRows(int count, const ChannelValues& channelMap, const ChannelValues& threshold)
{
    std::string rows;
    for (int i = 0; i < count; ++i) {
        // The separator goes before each row but the first, so channels 3/80 and 4/90 give "3,80,"
        // and "4,90" on two lines.
        if (i > 0)
            rows += ",\n";
        rows += ByteText(channelMap[i]) + "," + ByteText(threshold[i]);
    }
    return rows;
}

std::string IdentifierList(int count)
{
    std::string list;
    for (int j = 1; j <= count; ++j) {
        if (j > 1)
            list += ",\n";
        list += "INERPARA" + std::to_string(j) + "_CONFIG";
    }
    return list;
}

void ReplaceFirst(std::string& text, const std::string& placeholder, const std::string& with)
{
    const size_t at = text.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), with);
}

std::string WithCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + std::count(text.begin(), text.end(), '\n'));
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

std::string BuildParameterHeader(int channelCount, const ChannelValues& channelMap,
                                 const ChannelValues& threshold)
{
    // Keeps the row indexes within the table; a negative count becomes 0 and leaves both lists
    // empty.
    const int count = std::clamp(channelCount, 0, kChannelRows);
    std::string text = kTemplate;
    // Each search starts at the beginning of the text, so what is put in must not contain a
    // placeholder still to be replaced.
    ReplaceFirst(text, "head_para_config", ChannelRows(count, channelMap, threshold));
    ReplaceFirst(text, "head_content", kCommentA);
    ReplaceFirst(text, "head_3content", kCommentB);
    ReplaceFirst(text, "head_2content", kCommentC);
    ReplaceFirst(text, "hc21", kCommentD);
    ReplaceFirst(text, "hc22", kCommentE);
    ReplaceFirst(text, "iner_para_cfg", IdentifierList(count));
    ReplaceFirst(text, "cn_t", std::to_string(count));
    return Utf8ToGbk(WithCrLf(text));
}
