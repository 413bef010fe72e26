/*
 * Turns a refused header read into one sentence for the operator. The fault picks the sentence,
 * which takes its details from the fields of the read; ExpectedText joins the alternatives the
 * layout would have accepted.
 */
#include "ui/params/HeaderRefusalText.h"

#include "UiText.h"

namespace {

// "“#”" or "“,” 或 “}”": the header's own texts, quoted.
wxString ExpectedText(const std::vector<std::string>& expected)
{
    // With no text to expect, the end of the file was what should have come.
    if (expected.empty())
        return Tr("文件结束");
    wxString text;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (i > 0)
            text += Tr(" 或 ");
        text += wxString::FromUTF8("“") + wxString::FromUTF8(expected[i]) + wxString::FromUTF8("”");
    }
    return text;
}

} // namespace

wxString HeaderRefusalText(const wxString& name, const HeaderRead& read)
{
    const int line = read.line;
    // The messages print this with %lld, so the variable has exactly that type.
    const long long value = read.value;
    switch (read.fault) {
    // Neither names a line; both take the general sentence after the switch.
    case HeaderFault::None:
    case HeaderFault::Unreadable:
        break;
    case HeaderFault::TooLarge:
        return wxString::Format(Tr("参数文件过大，不是本软件导出的参数文件（%s）"), name);
    case HeaderFault::Encoding:
        return wxString::Format(Tr("参数文件第 %d 行：既不是 GBK 也不是 UTF-8 文本（%s）"), line, name);
    case HeaderFault::Unexpected:
        return wxString::Format(Tr("参数文件第 %d 行：应为 %s，实际为“%s”（%s）"), line, ExpectedText(read.expected),
                                wxString::FromUTF8(read.found), name);
    case HeaderFault::Truncated:
        return wxString::Format(Tr("参数文件第 %d 行：文件不完整，缺少 %s（%s）"), line, ExpectedText(read.expected),
                                name);
    case HeaderFault::ChannelCount:
        return wxString::Format(Tr("参数文件第 %d 行：通道数 %lld 超出 1~10（%s）"), line, value, name);
    case HeaderFault::ListLength:
        // The first expected text serves as the list's name here, so expected must not be empty. A
        // value of 9 with a count of 10 says that the list has 9 channels while CHANNELNUM is 10.
        return wxString::Format(Tr("参数文件第 %d 行：%s 列出 %lld 个通道，CHANNELNUM 为 %d（%s）"), line,
                                wxString::FromUTF8(read.expected.front()), value, read.count, name);
    case HeaderFault::Mapping:
        return wxString::Format(Tr("参数文件第 %d 行：通道%d 的映射 %lld 不是 TK 通道（0~9）（%s）"), line,
                                read.channel, value, name);
    case HeaderFault::Threshold:
        return wxString::Format(Tr("参数文件第 %d 行：通道%d 的触发阈值 %lld 超出 30~255（%s）"), line, read.channel,
                                value, name);
    }
    return wxString::Format(Tr("无法读取参数文件：%s"), name);
}
