/*
 * Reads a channel table from two lists or from a file and checks it on the way. Both entry points
 * split at commas, check the number of channels and pass each pair of texts to SetChannel, which
 * converts them and words the error. A file is first read whole into memory, up to a fixed limit.
 * The table's count is set last, after every channel has been read; after a failure the table may
 * hold some new values under its old count.
 */
#include "cli/TableInput.h"

#include "cli/PrintableText.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

constexpr int kMaxMapping = 9;  // TK0 .. TK9
// Ten "mapping,threshold" lines take a few hundred bytes; anything near this is not a table.
constexpr std::streamsize kMaxTableFileBytes = 64 * 1024;
// Editors on some systems put this in front of a UTF-8 text.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string Trimmed(const std::string& text)
{
    const char* const blanks = " \t\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    // The carriage return among the blanks is what makes CR LF files work, since getline cuts only
    // at the line feed.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string> SplitAtCommas(const std::string& text)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t comma = text.find(',', from);
        // Without a further comma the length is far past the end, and substr stops at the end of
        // the text. "5, 60" gives "5" and "60"; "5," gives "5" and an empty part, which
        // ReadInteger refuses later.
        parts.push_back(Trimmed(text.substr(from, comma - from)));
        if (comma == std::string::npos)
            return parts;
        from = comma + 1;
    }
}

// A whole decimal integer that fits 32 bits, nothing else.
bool ReadInteger(const std::string& text, int32_t& value)
{
    const char* end = text.data() + text.size();
    // from_chars takes no leading blank or plus sign and reports a number beyond 32 bits as an
    // error. For "12x" it stops at the x, so the comparison with end refuses the text.
    const auto [stop, status] = std::from_chars(text.data(), end, value);
    return !text.empty() && status == std::errc() && stop == end;
}

// Puts one channel's two texts into the table; where names the values in a message.
bool SetChannel(int index, const std::string& mapText, const std::string& thresholdText,
                const std::string& where, BoardTable& table, std::string& error)
{
    const std::string channel = "channel " + std::to_string(index + 1);
    int32_t mapping = 0;
    if (!ReadInteger(mapText, mapping)) {
        error = where + channel + ": mapping '" + PrintableText(mapText) + "' is not a whole number";
        return false;
    }
    if (mapping < 0 || mapping > kMaxMapping) {
        error = where + channel + ": mapping " + mapText + " is not a TK channel (0..9)";
        return false;
    }
    // The threshold goes straight into the table, with no range check here.
    if (!ReadInteger(thresholdText, table.threshold[index])) {
        error = where + channel + ": threshold '" + PrintableText(thresholdText) + "' is not a whole number";
        return false;
    }
    table.mapping[index] = mapping;
    return true;
}

bool CheckCount(size_t count, const std::string& where, std::string& error)
{
    // Must pass before the first SetChannel call, which uses the position as an index into the
    // table without checking it.
    if (count > static_cast<size_t>(kChannelRows)) {
        error = where + std::to_string(count) + " channels given; the board has at most 10";
        return false;
    }
    return true;
}

// The file's bytes, never more than the limit and one: a device such as /dev/zero has no end.
TableFileStatus ReadBounded(const std::string& path, const std::string& name, std::string& bytes, std::string& error)
{
    const std::string tooLarge = name + ": larger than 64 KiB, not a table file";
    std::error_code ignored;
    // Refuses a large regular file before it is opened. Other kinds, such as devices and pipes,
    // have no useful size and rely on the bounded read below.
    if (std::filesystem::is_regular_file(std::filesystem::u8path(path), ignored) &&
        std::filesystem::file_size(std::filesystem::u8path(path), ignored) > static_cast<uintmax_t>(kMaxTableFileBytes)) {
        error = tooLarge;
        return TableFileStatus::Malformed;
    }
    // u8path: the name is UTF-8 on every system (a wide name on Windows).
    std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
    // The extra byte tells a file of exactly 65536 bytes, which is accepted, from a longer one,
    // which fills all 65537.
    bytes.assign(static_cast<size_t>(kMaxTableFileBytes) + 1, '\0');
    if (file)
        file.read(bytes.data(), kMaxTableFileBytes + 1);
    // A file shorter than the buffer sets the fail state together with end of file, which is the
    // normal case. Failure without end of file means that opening or reading went wrong.
    if (!file && !file.eof()) {
        error = "cannot read table file " + name;
        return TableFileStatus::Unreadable;
    }
    bytes.resize(static_cast<size_t>(file.gcount()));
    if (file.gcount() > kMaxTableFileBytes) {
        error = tooLarge;
        return TableFileStatus::Malformed;
    }
    // compare copes with fewer than three bytes, so an empty file passes through here and is
    // refused later for having no channels.
    if (bytes.compare(0, kUtf8ByteOrderMark.size(), kUtf8ByteOrderMark) == 0)
        bytes.erase(0, kUtf8ByteOrderMark.size());
    return TableFileStatus::Ok;
}

} // namespace

bool TableFromLists(const std::string& mapList, const std::string& thresholdList, BoardTable& table,
                    std::string& error)
{
    const std::vector<std::string> maps = SplitAtCommas(mapList);
    const std::vector<std::string> thresholds = SplitAtCommas(thresholdList);
    // An empty list still splits into one empty part, so the count is at least 1 and the value
    // itself is reported as unreadable.
    if (maps.size() != thresholds.size()) {
        error = "--map has " + std::to_string(maps.size()) + " values but --threshold has " +
                std::to_string(thresholds.size());
        return false;
    }
    if (!CheckCount(maps.size(), "", error))
        return false;
    for (size_t i = 0; i < maps.size(); ++i) {
        if (!SetChannel(static_cast<int>(i), maps[i], thresholds[i], "", table, error))
            return false;
    }
    table.count = static_cast<int8_t>(maps.size());
    return true;
}

TableFileStatus TableFromFile(const std::string& path, BoardTable& table, std::string& error)
{
    const std::string name = PrintableText(path);
    std::string bytes;
    const TableFileStatus read = ReadBounded(path, name, bytes, error);
    if (read != TableFileStatus::Ok)
        return read;
    std::istringstream text(bytes);
    std::vector<std::string> lines;
    std::vector<int> lineNumbers;
    std::string line;
    for (int number = 1; std::getline(text, line); ++number) {
        if (Trimmed(line).empty())
            continue;
        lines.push_back(line);
        lineNumbers.push_back(number);
    }
    if (lines.empty()) {
        error = name + ": no channels in the table";
        return TableFileStatus::Malformed;
    }
    if (!CheckCount(lines.size(), name + ": ", error))
        return TableFileStatus::Malformed;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string where = name + ":" + std::to_string(lineNumbers[i]) + ": ";
        const std::vector<std::string> fields = SplitAtCommas(lines[i]);
        if (fields.size() != 2) {
            error = where + "expected 'mapping,threshold'";
            return TableFileStatus::Malformed;
        }
        if (!SetChannel(static_cast<int>(i), fields[0], fields[1], where, table, error))
            return TableFileStatus::Malformed;
    }
    table.count = static_cast<int8_t>(lines.size());
    return TableFileStatus::Ok;
}
