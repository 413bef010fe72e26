/*
 * Reads a parameter header back and refuses it at the first place where it differs from the
 * layout. The bytes are checked for size and encoding, cut into tokens without comments and
 * blanks, and then followed by a LayoutWalk, which holds the position and the first fault. Because
 * a failed walk ignores further expectations, ReadParameterHeader can run straight through the
 * layout and look at the result at the end. Values gather in a copy of the table, which replaces
 * the caller's only when the whole text has passed.
 */
#include "params/ParameterHeaderReader.h"

#include "params/ChannelTableCheck.h"
#include "params/GbkText.h"
#include "params/ReadableFile.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// A found text longer than this is cut: the message names the place, not the whole line.
constexpr size_t kMaxFoundChars = 24;
// More digits than this cannot be a byte: such a number reads as the one after them, out of range.
constexpr size_t kMaxNumberDigits = 9;
constexpr long long kTooLargeNumber = 1000000000;

HeaderRead Fault(HeaderFault fault, int line)
{
    HeaderRead read;
    read.fault = fault;
    read.line = line;
    return read;
}

// The layout has one of expected there; found stands there instead (nothing at the end of the text).
HeaderRead Departure(HeaderFault fault, int line, std::vector<std::string> expected, std::string found = {})
{
    HeaderRead read = Fault(fault, line);
    read.expected = std::move(expected);
    read.found = std::move(found);
    return read;
}

HeaderRead ValueFault(HeaderFault fault, int line, int channel, long long value)
{
    HeaderRead read = Fault(fault, line);
    read.channel = channel;
    read.value = value;
    return read;
}

HeaderRead ListFault(int line, const std::string& list, int entries, int count)
{
    HeaderRead read = Departure(HeaderFault::ListLength, line, {list});
    read.value = entries;
    read.count = count;
    return read;
}

struct Token {
    std::string text;
    int line = 0;
};

// Checks the bit pattern of each sequence: a lead byte of 0xE5 announces three bytes, and the two
// after it must look like 10xxxxxx. A stray continuation byte or a sequence cut off at the end
// fails.
bool IsUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80            ? 1
                              : (lead >> 5) == 0x6   ? 2
                              : (lead >> 4) == 0xE   ? 3
                              : (lead >> 3) == 0x1E  ? 4
                                                     : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

// The first line (1-based) that is neither UTF-8 nor GBK, or 0. Lines of ASCII are both.
int FirstUnreadableLine(const std::string& text)
{
    if (IsUtf8(text))
        return 0;
    size_t from = 0;
    for (int line = 1;; ++line) {
        const size_t end = text.find('\n', from);
        // Cutting at line feeds splits no character, since the second bytes of GBK start at 0x40.
        // Each line is judged alone, so UTF-8 and GBK lines may mix.
        const std::string one = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
        std::string unused;
        if (!IsUtf8(one) && !GbkToUtf8(one, unused))
            return line;
        if (end == std::string::npos)
            return 0;
        from = end + 1;
    }
}

std::string Printable(std::string_view text)
{
    std::string shown;
    for (char c : text.substr(0, kMaxFoundChars)) {
        const auto byte = static_cast<unsigned char>(c);
        // A byte outside printable ASCII takes four characters, 0xB2 showing as \xB2, so the
        // result can reach 99 characters: 24 times four, plus the three dots.
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            static const char* const kHex = "0123456789ABCDEF";
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        }
    }
    if (text.size() > kMaxFoundChars)
        shown += "...";
    return shown;
}

bool IsWordChar(char c)
{
    // The cast matters: isalnum is undefined for most negative values, which bytes from 0x80 up
    // give where char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The header's tokens with their lines: words and numbers whole, a string literal whole, any other
// character alone. Comments and blanks go. False (with the fault) for a comment left open.
bool Tokenize(const std::string& text, std::vector<Token>& tokens, HeaderRead& fault)
{
    int line = 1;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
        } else if (text.compare(i, 2, "//") == 0) {
            // Stops on the line feed rather than past it, so that the next pass counts the line.
            i = text.find('\n', i);
            if (i == std::string::npos)
                i = text.size();
        } else if (text.compare(i, 2, "/*") == 0) {
            const size_t end = text.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? text.size() : end + 2;
            // Lines inside the comment are counted here, or the tokens after it would carry too
            // small a number. For a comment left open this reaches the text's last line, which the
            // fault then reports.
            for (size_t k = i; k < stop; ++k)
                line += text[k] == '\n' ? 1 : 0;
            if (end == std::string::npos) {
                fault = Departure(HeaderFault::Truncated, line, {"*/"});
                return false;
            }
            i = stop;
        } else if (c == '"') {
            // A literal closed on its line keeps both quotes, so "tsc.h" is one token of seven
            // characters. One left open ends before the line feed and then matches nothing in the
            // layout.
            size_t end = text.find_first_of("\"\n", i + 1);
            end = end == std::string::npos || text[end] == '\n' ? end : end + 1;
            const size_t stop = end == std::string::npos ? text.size() : end;
            tokens.push_back({text.substr(i, stop - i), line});
            i = stop;
        } else if (IsWordChar(c)) {
            size_t stop = i;
            while (stop < text.size() && IsWordChar(text[stop]))
                ++stop;
            tokens.push_back({text.substr(i, stop - i), line});
            i = stop;
        } else {
            tokens.push_back({std::string(1, c), line});
            ++i;
        }
    }
    return true;
}

// Walks the tokens along the layout; the first departure is kept as the fault.
class LayoutWalk {
public:
    // The tokens are held by reference and must outlive the walk; lastLine is the line reported
    // when the text ends too early.
    LayoutWalk(const std::vector<Token>& tokens, int lastLine) : m_tokens(tokens), m_lastLine(lastLine) {}

    const HeaderRead& Fault() const { return m_fault; }
    bool Failed() const { return !m_fault.Passed(); }

    // The tokens of text, separated by blanks, one after the other.
    bool Expect(const std::string& text)
    {
        size_t from = 0;
        while (!Failed() && from < text.size()) {
            // A single blank parts two words, so "# define PC_MODE" becomes three calls of
            // ExpectOneOf. Two blanks in a row would ask for an empty token, which Tokenize never
            // makes.
            const size_t blank = text.find(' ', from);
            const std::string word = text.substr(from, blank == std::string::npos ? std::string::npos : blank - from);
            ExpectOneOf({word});
            from = blank == std::string::npos ? text.size() : blank + 1;
        }
        return !Failed();
    }

    // The index in choices of the token that stands next, or -1 (the fault is kept).
    int ExpectOneOf(const std::vector<std::string>& choices)
    {
        // Once the walk has failed, neither the position nor the fault changes here, so the first
        // fault survives later calls.
        if (Failed())
            return -1;
        if (AtEnd()) {
            m_fault = Departure(HeaderFault::Truncated, m_lastLine, choices);
            return -1;
        }
        const Token& token = m_tokens[m_next];
        for (size_t k = 0; k < choices.size(); ++k) {
            if (token.text == choices[k]) {
                ++m_next;
                return static_cast<int>(k);
            }
        }
        m_fault = Departure(HeaderFault::Unexpected, token.line, choices, Printable(token.text));
        return -1;
    }

    // A decimal number; range names it where it is missing.
    bool Number(const std::string& range, long long& value, int& line)
    {
        if (Failed())
            return false;
        if (AtEnd()) {
            m_fault = Departure(HeaderFault::Truncated, m_lastLine, {range});
            return false;
        }
        const Token& token = m_tokens[m_next];
        // Only digits pass, so "0x50" is refused, and "-5" fails at its minus sign, which is a
        // token of its own.
        bool digits = !token.text.empty();
        for (char c : token.text)
            digits = digits && std::isdigit(static_cast<unsigned char>(c)) != 0;
        if (!digits) {
            m_fault = Departure(HeaderFault::Unexpected, token.line, {range}, Printable(token.text));
            return false;
        }
        // Nine digits always fit a long long, so stoll cannot overflow. Leading zeros count too:
        // 0000000050 has ten digits and reads as out of range.
        value = token.text.size() > kMaxNumberDigits ? kTooLargeNumber : std::stoll(token.text);
        line = token.line;
        ++m_next;
        return true;
    }

    // Nothing after the layout's last token.
    bool ExpectEnd()
    {
        if (Failed() || AtEnd())
            return !Failed();
        const Token& token = m_tokens[m_next];
        m_fault = Departure(HeaderFault::Unexpected, token.line, {}, Printable(token.text));
        return false;
    }

    int LineOfPrevious() const { return m_next == 0 ? 1 : m_tokens[m_next - 1].line; }

    // Overwrites whatever fault is kept, so callers make sure first that the walk has not failed.
    void Fail(HeaderRead fault) { m_fault = std::move(fault); }

private:
    bool AtEnd() const { return m_next >= m_tokens.size(); }

    const std::vector<Token>& m_tokens;
    const int m_lastLine;
    size_t m_next = 0;
    HeaderRead m_fault;
};

const char* const kIdentifierList = "INER_PARA";
const char* const kRowList = "Para_Config_CH";

// "{INERPARA1_CONFIG, ..., INERPARAn_CONFIG};": n.
int ReadIdentifiers(LayoutWalk& walk)
{
    walk.Expect("{");
    int listed = 0;
    while (!walk.Failed()) {
        // The names must run from 1 without a gap, and a comma must be followed by the next name,
        // so a list ending in ",}" is refused.
        walk.Expect("INERPARA" + std::to_string(listed + 1) + "_CONFIG");
        ++listed;
        // Index 1 is the closing brace. A comma gives 0 and goes on; a fault gives -1 and ends the
        // loop through Failed().
        if (walk.ExpectOneOf({",", "}"}) == 1)
            break;
    }
    walk.Expect(";");
    return listed;
}

// "{map,threshold, ..., map,threshold};" into the table, each value checked where it stands.
int ReadRows(LayoutWalk& walk, BoardTable& table)
{
    walk.Expect("{");
    int rows = 0;
    while (!walk.Failed()) {
        long long mapping = 0;
        long long threshold = 0;
        int line = 0;
        if (!walk.Number("0..9", mapping, line))
            break;
        // Number accepts digits only, so the mapping cannot be negative and the upper limit is
        // enough.
        if (mapping > kMaxChannelMapping) {
            walk.Fail(ValueFault(HeaderFault::Mapping, line, rows + 1, mapping));
            break;
        }
        walk.Expect(",");
        if (!walk.Number("30..255", threshold, line))
            break;
        if (threshold < kMinThreshold || threshold > kMaxThreshold) {
            walk.Fail(ValueFault(HeaderFault::Threshold, line, rows + 1, threshold));
            break;
        }
        // Rows past the table are still checked and counted, but not stored. Eleven otherwise
        // valid rows thus end as a ListLength fault instead of a write outside the arrays.
        if (rows < kChannelRows) {
            table.mapping[rows] = static_cast<int32_t>(mapping);
            table.threshold[rows] = static_cast<int32_t>(threshold);
        }
        ++rows;
        if (walk.ExpectOneOf({",", "}"}) == 1)
            break;
    }
    walk.Expect(";");
    return rows;
}

} // namespace

HeaderRead ReadParameterHeader(const std::string& bytes, BoardTable& table)
{
    if (bytes.size() > kMaxHeaderBytes)
        return Fault(HeaderFault::TooLarge, 0);
    std::string text = bytes;
    // Left in, the mark's bytes would become tokens and the first expected "#" would not match.
    if (text.compare(0, kUtf8ByteOrderMark.size(), kUtf8ByteOrderMark) == 0)
        text.erase(0, kUtf8ByteOrderMark.size());
    if (const int line = FirstUnreadableLine(text))
        return Fault(HeaderFault::Encoding, line);
    std::vector<Token> tokens;
    HeaderRead fault;
    if (!Tokenize(text, tokens, fault))
        return fault;
    const int lastLine = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));

    LayoutWalk walk(tokens, lastLine);
    // The number sign is a token of its own, so it stands apart here, and "# ifndef" in the file
    // reads the same as "#ifndef".
    walk.Expect("# ifndef __PARA_H_");
    walk.Expect("# define __PARA_H_");
    walk.Expect("# include \"tsc.h\"");
    walk.Expect("const unsigned int code INER_PARA [ ] =");
    const int identifiers = ReadIdentifiers(walk);
    walk.Expect("# define PC_MODE");
    walk.Expect("# define CHANNELNUM");
    long long count = 0;
    int countLine = 0;
    if (walk.Number("1..10", count, countLine) && (count < 1 || count > kChannelRows))
        walk.Fail(ValueFault(HeaderFault::ChannelCount, countLine, 0, count));
    // The identifiers come before CHANNELNUM in the header, so their number can be compared only
    // once the count has been read; the fault names CHANNELNUM's line.
    if (!walk.Failed() && identifiers != count)
        walk.Fail(ListFault(countLine, kIdentifierList, identifiers, static_cast<int>(count)));
    walk.Expect("const unsigned char code Para_Config_CH [ CHANNELNUM * 2 ] =");
    // Starting from the caller's table keeps its current channel and the entries beyond the count;
    // working on a copy leaves the original untouched on a fault.
    BoardTable read = table;
    const int rows = ReadRows(walk, read);
    if (!walk.Failed() && rows != count)
        walk.Fail(ListFault(walk.LineOfPrevious(), kRowList, rows, static_cast<int>(count)));
    walk.Expect("# endif");
    walk.ExpectEnd();
    if (walk.Failed())
        return walk.Fault();
    read.count = static_cast<int8_t>(count);
    table = read;
    return {};
}

HeaderRead ReadParameterHeaderFile(const std::string& path, BoardTable& table)
{
    ReadableFile file;
    if (file.Open(path) != ReadableFileError::None)
        return Fault(HeaderFault::Unreadable, 0);
    if (file.Size() > kMaxHeaderBytes)
        return Fault(HeaderFault::TooLarge, 0);
    // One byte past the limit tells a file that grew since it was opened.
    std::string bytes(kMaxHeaderBytes + 1, '\0');
    size_t got = 0;
    for (;;) {
        const long long chunk = file.Read(bytes.data() + got, bytes.size() - got);
        if (chunk < 0)
            return Fault(HeaderFault::Unreadable, 0);
        if (chunk == 0)
            break;
        got += static_cast<size_t>(chunk);
        // A full buffer means at least 65537 bytes. Leaving here also avoids a request for zero
        // bytes, whose result of 0 would pass for the end of the file.
        if (got == bytes.size())
            return Fault(HeaderFault::TooLarge, 0);
    }
    bytes.resize(got);
    return ReadParameterHeader(bytes, table);
}
