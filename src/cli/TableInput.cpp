#include "cli/TableInput.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr int kMaxMapping = 9;  // TK0 .. TK9

std::string Trimmed(const std::string& text)
{
    const char* const blanks = " \t\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string> SplitAtCommas(const std::string& text)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t comma = text.find(',', from);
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
        error = where + channel + ": mapping '" + mapText + "' is not a whole number";
        return false;
    }
    if (mapping < 0 || mapping > kMaxMapping) {
        error = where + channel + ": mapping " + mapText + " is not a TK channel (0..9)";
        return false;
    }
    if (!ReadInteger(thresholdText, table.threshold[index])) {
        error = where + channel + ": threshold '" + thresholdText + "' is not a whole number";
        return false;
    }
    table.mapping[index] = mapping;
    return true;
}

bool CheckCount(size_t count, const std::string& where, std::string& error)
{
    if (count > static_cast<size_t>(kChannelRows)) {
        error = where + std::to_string(count) + " channels given; the board has at most 10";
        return false;
    }
    return true;
}

} // namespace

bool TableFromLists(const std::string& mapList, const std::string& thresholdList, BoardTable& table,
                    std::string& error)
{
    const std::vector<std::string> maps = SplitAtCommas(mapList);
    const std::vector<std::string> thresholds = SplitAtCommas(thresholdList);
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
    // u8path: the name is UTF-8 on every system (a wide name on Windows).
    std::ifstream file(std::filesystem::u8path(path));
    if (!file) {
        error = "cannot read table file " + path;
        return TableFileStatus::Unreadable;
    }
    std::vector<std::string> lines;
    std::vector<int> lineNumbers;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (Trimmed(line).empty())
            continue;
        lines.push_back(line);
        lineNumbers.push_back(number);
    }
    if (file.bad()) {
        error = "cannot read table file " + path;
        return TableFileStatus::Unreadable;
    }
    if (lines.empty()) {
        error = path + ": no channels in the table";
        return TableFileStatus::Malformed;
    }
    if (!CheckCount(lines.size(), path + ": ", error))
        return TableFileStatus::Malformed;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string where = path + ":" + std::to_string(lineNumbers[i]) + ": ";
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
