/*
 * Turns the fault found while reading a parameter header into one line for the user. The fault
 * selects the wording, and the line, channel, value, count and expected or found text of the read
 * fill it in. A fault without wording of its own ends in the general message that the file cannot
 * be read.
 */
#include "cli/HeaderFaultText.h"

namespace {

// "'#'", "',' or '}'", or the header's end where nothing more may follow.
std::string ExpectedText(const std::vector<std::string>& expected)
{
    if (expected.empty())
        return "the end of the header";
    std::string text;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (i > 0)
            text += " or ";
        text += "'" + expected[i] + "'";
    }
    return text;
}

std::string Channels(long long count)
{
    return std::to_string(count) + (count == 1 ? " channel" : " channels");
}

} // namespace

std::string HeaderFaultText(const HeaderRead& read, const std::string& name)
{
    const std::string where = name + ":" + std::to_string(read.line) + ": ";
    const std::string channel = "channel " + std::to_string(read.channel) + ": ";
    switch (read.fault) {
    case HeaderFault::None:
    case HeaderFault::Unreadable:
        break;
    case HeaderFault::TooLarge:
        return name + ": larger than 64 KiB, not a parameter header";
    case HeaderFault::Encoding:
        return where + "neither UTF-8 nor GBK text";
    case HeaderFault::Unexpected:
        return where + "expected " + ExpectedText(read.expected) + ", found '" + read.found + "'";
    case HeaderFault::Truncated:
        return where + "the header ends where " + ExpectedText(read.expected) + " was expected";
    case HeaderFault::ChannelCount:
        return where + "CHANNELNUM " + std::to_string(read.value) + " is outside 1..10";
    case HeaderFault::ListLength:
        // The first expected entry is the list's name here, so it must not be empty for this
        // fault. A value of 5 and a count of 6 read "lists 5 channels, CHANNELNUM says 6".
        return where + read.expected.front() + " lists " + Channels(read.value) + ", CHANNELNUM says " +
               std::to_string(read.count);
    case HeaderFault::Mapping:
        return where + channel + "mapping " + std::to_string(read.value) + " is no TK channel (0..9)";
    case HeaderFault::Threshold:
        return where + channel + "threshold " + std::to_string(read.value) + " is outside 30..255";
    }
    return "cannot read header file " + name;
}
