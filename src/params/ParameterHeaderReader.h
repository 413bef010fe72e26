#pragma once
// The parameter header read back into a channel table: the layout BuildParameterHeader writes, as
// GBK or UTF-8 text with CR LF or LF line ends. Comments and the blanks between tokens do not
// matter; anything else that departs from the layout is refused with the line where it does.
#include "debug/BoardTable.h"

#include <string>
#include <vector>

enum class HeaderFault {
    None,
    Unreadable,    // missing, not a regular file, or the system refused it
    TooLarge,      // far larger than any header this tool writes
    Encoding,      // a line that is neither UTF-8 nor GBK text
    Unexpected,    // `found` stands where one of `expected` is due
    Truncated,     // the text ends where one of `expected` is due
    ChannelCount,  // CHANNELNUM is `value`, outside 1..10
    ListLength,    // the list `expected[0]` holds `value` entries where CHANNELNUM says `count`
    Mapping,       // channel `channel`'s mapping `value` is no TK channel (0..9)
    Threshold,     // channel `channel`'s threshold `value` is outside 30..255
};

struct HeaderRead {
    HeaderFault fault = HeaderFault::None;
    int line = 0;                       // 1-based; 0 where the fault is the whole file's
    std::vector<std::string> expected;  // the layout's texts, ASCII as in the header
    std::string found;                  // printable ASCII, cut short
    int channel = 0;                    // 1-based
    long long value = 0;
    int count = 0;

    bool Passed() const { return fault == HeaderFault::None; }
};

// The header's size limit: ten channels take little more than a kilobyte.
constexpr size_t kMaxHeaderBytes = 64 * 1024;

// The table's count and first count channels are set only when the read passes; the rest of it
// (entries beyond the count, the current channel) is left as it was.
HeaderRead ReadParameterHeader(const std::string& bytes, BoardTable& table);
// path as the system takes it: any bytes on POSIX, UTF-8 on Windows. A FIFO or device is refused
// without being waited on.
HeaderRead ReadParameterHeaderFile(const std::string& path, BoardTable& table);
