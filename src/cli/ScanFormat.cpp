/*
 * Prints scan results from one field list per channel, which ScanFields builds by extending the
 * list of StatsFields. The text picks from it by name in the order of kTextColumns, so fields such
 * as idle_margin are left out; the JSON writes the whole list in its own order. Both keep the
 * channels in the order given.
 */
#include "cli/ScanFormat.h"

#include "cli/StatsFormat.h"

#include <algorithm>
#include <cstring>

namespace {

// The stats parts of a channel, then what the scan adds: the board's mapping and threshold and the
// threshold's room on either side.
std::vector<StatsField> ScanFields(const BoardTable& table, const ScanFigures& figures)
{
    // Channels count from 1 and the table's rows from 0: channel 1 reads mapping[0], so channel
    // must be at least 1.
    const int channel = figures.target.channel;
    std::vector<StatsField> fields = StatsFields(channel, figures.stats);
    fields.push_back({"mapping", std::to_string(table.mapping[channel - 1])});
    fields.push_back({"threshold", std::to_string(figures.target.threshold)});
    fields.push_back({"idle_margin", ShownValue(figures.idleMargin)});
    fields.push_back({"touch_margin", ShownValue(figures.touchMargin)});
    return fields;
}

// The columns of the text, in their order.
const char* const kTextColumns[] = {
    "channel", "mapping", "threshold", "baseline", "noise_pp", "noise_rms", "touch_level",
    "delta", "snr", "pass", "suggested_threshold", "samples",
};

} // namespace

std::string FormatScanText(const BoardTable& table, const std::vector<ScanFigures>& channels)
{
    std::string text;
    for (const char* column : kTextColumns)
        text += std::string(text.empty() ? "" : " ") + column;
    text += "\n";
    for (const ScanFigures& figures : channels) {
        const std::vector<StatsField> fields = ScanFields(table, figures);
        std::string line;
        for (const char* column : kTextColumns) {
            // Each name in kTextColumns must be one ScanFields supplies, since the result is used
            // without a test for end.
            const auto field = std::find_if(fields.begin(), fields.end(), [column](const StatsField& candidate) {
                return std::strcmp(candidate.name, column) == 0;
            });
            std::string value = field->value.value_or("-");
            // Only the text gets the prefix: mapping 3 reads TK3 here and 3 in the JSON.
            if (std::strcmp(column, "mapping") == 0)
                value = "TK" + value;
            line += (line.empty() ? "" : " ") + value;
        }
        text += line + "\n";
    }
    return text;
}

std::string FormatScanJson(const BoardTable& table, const std::vector<ScanFigures>& channels)
{
    std::string json = "[";
    for (const ScanFigures& figures : channels)
        json += (json.size() > 1 ? "," : "") + JsonObject(ScanFields(table, figures));
    return json + "]\n";
}
