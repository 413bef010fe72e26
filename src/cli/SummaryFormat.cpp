/*
 * Turns drift figures into text tables or JSON from the same lists of fields, so names and order
 * agree in both. The text path collects a row per channel and a row per minute, and AlignedTable
 * measures the columns before it writes a line. The JSON path builds the minutes first and puts
 * them into the channel's fields as a finished string. Markers get a table of their own, with its
 * own column width.
 */
#include "cli/SummaryFormat.h"

#include "cli/StatsFormat.h"

#include <algorithm>
#include <cstring>

namespace {

std::vector<StatsField> MinuteFields(const MinuteLevel& minute)
{
    return {
        {"minute", std::to_string(minute.minute)},
        {"baseline", ShownValue(minute.baseline)},
        {"noise_pp", ShownValue(minute.noisePp)},
    };
}

// The channel's figures in the JSON's order; minutesValue stands where the minutes go.
std::vector<StatsField> ChannelFields(const ChannelDrift& drift, const std::string& minutesValue)
{
    return {
        {"channel", std::to_string(drift.channel)},
        {"samples", std::to_string(drift.samples)},
        {"minutes", minutesValue},
        {"drift", ShownValue(drift.drift)},
        {"largest_step", ShownValue(drift.largestStep)},
        {"touches", std::to_string(drift.touches)},
        {"longest_touch_ms", std::to_string(drift.longestTouchMs)},
    };
}

// Rows of fields under a header of their names, each column right-aligned to its widest entry.
std::string AlignedTable(const std::vector<std::vector<StatsField>>& rows, const std::vector<StatsField>& header)
{
    // The header fixes the number of columns, so a row must not hold more fields than the header.
    std::vector<size_t> widths;
    for (const StatsField& field : header)
        widths.push_back(std::strlen(field.name));
    for (const std::vector<StatsField>& row : rows) {
        // An absent value is measured as the "-" that is printed for it later.
        for (size_t i = 0; i < row.size(); ++i)
            widths[i] = std::max(widths[i], row[i].value.value_or("-").size());
    }
    const auto line = [&widths](const std::vector<std::string>& cells) {
        std::string text;
        // Under "baseline", 8 wide, "100" gets five blanks in front. The subtraction cannot go
        // below zero, since the widths cover the header and all rows.
        for (size_t i = 0; i < cells.size(); ++i)
            text += (i > 0 ? "  " : "") + std::string(widths[i] - cells[i].size(), ' ') + cells[i];
        return text + "\n";
    };
    std::vector<std::string> names;
    for (const StatsField& field : header)
        names.push_back(field.name);
    std::string text = line(names);
    for (const std::vector<StatsField>& row : rows) {
        std::vector<std::string> cells;
        for (const StatsField& field : row)
            cells.push_back(field.value.value_or("-"));
        text += line(cells);
    }
    return text;
}

} // namespace

std::string FormatSummaryText(const std::vector<ChannelDrift>& drifts)
{
    std::vector<std::vector<StatsField>> channels;
    std::vector<std::vector<StatsField>> minutes;
    for (const ChannelDrift& drift : drifts) {
        // The text shows how many minutes there are; the JSON puts the list itself in this place.
        std::vector<StatsField> fields = ChannelFields(drift, std::to_string(drift.minutes.size()));
        channels.push_back(fields);
        for (const MinuteLevel& minute : drift.minutes) {
            std::vector<StatsField> row = MinuteFields(minute);
            // All channels share one minute table, so each row needs its channel in front.
            row.insert(row.begin(), fields.front());
            minutes.push_back(row);
        }
    }
    // Empty figures serve for their names alone: AlignedTable reads no values from a header.
    // Taking the names from the functions that build the rows keeps headings and columns in step.
    const std::vector<StatsField> channelHeader = ChannelFields(ChannelDrift{}, {});
    std::vector<StatsField> minuteHeader = MinuteFields(MinuteLevel{});
    minuteHeader.insert(minuteHeader.begin(), channelHeader.front());
    return AlignedTable(channels, channelHeader) + "\n" + AlignedTable(minutes, minuteHeader);
}

std::string FormatMarkersText(const MarkerList& markers)
{
    if (markers.Empty())
        return {};
    const std::string heading = "time_ms";
    size_t width = heading.size();
    for (const Marker& marker : markers.All())
        width = std::max(width, std::to_string(marker.timeMs).size());
    // With "time_ms" as the widest entry, 7 characters, "1500" gets three blanks. The marker's
    // text comes last and is not padded, so its length does not matter.
    const auto line = [width](const std::string& time, const std::string& text) {
        return std::string(width - time.size(), ' ') + time + "  " + text + "\n";
    };
    std::string text = "\n" + line(heading, "marker");
    for (const Marker& marker : markers.All())
        text += line(std::to_string(marker.timeMs), marker.text);
    return text;
}

std::string FormatSummaryJson(const std::vector<ChannelDrift>& drifts)
{
    std::string json = "[";
    for (const ChannelDrift& drift : drifts) {
        std::string minutes = "[";
        // A size above 1 means that an entry already follows the opening bracket, so a comma is
        // due. A channel without minutes gives [].
        for (const MinuteLevel& minute : drift.minutes)
            minutes += (minutes.size() > 1 ? "," : "") + JsonObject(MinuteFields(minute));
        json += (json.size() > 1 ? "," : "") + JsonObject(ChannelFields(drift, minutes + "]"));
    }
    return json + "]\n";
}
