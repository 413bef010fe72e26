/*
 * Turns a channel's signal statistics into named text values and prints them as lines or as a JSON
 * object. StatsFields is the one list both outputs take their names and order from; ShownValue
 * carries a missing figure through as an empty optional, and the printer then picks "-" or null
 * for it. The last two functions word messages about a result instead of printing it.
 */
#include "cli/StatsFormat.h"

#include <cstdio>
#include <vector>

namespace {

// At most three decimals, without trailing zeros: 12.500 becomes 12.5, and 60.000 loses its zeros,
// then the point, to give 60.
std::string Decimal(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string shown = text;
    // The point ends this loop, so 100.000 keeps the zeros of 100.
    while (shown.back() == '0')
        shown.pop_back();
    if (shown.back() == '.')
        shown.pop_back();
    // A small negative such as -0.0001 prints as -0.000 and is down to -0 here.
    return shown == "-0" ? "0" : shown;
}

} // namespace

std::optional<std::string> ShownValue(const std::optional<double>& value)
{
    return value ? std::optional<std::string>(Decimal(*value)) : std::nullopt;
}

std::optional<std::string> ShownValue(const std::optional<int>& value)
{
    return value ? std::optional<std::string>(std::to_string(*value)) : std::nullopt;
}

std::optional<std::string> ShownValue(const std::optional<bool>& value)
{
    return value ? std::optional<std::string>(*value ? "true" : "false") : std::nullopt;
}

std::vector<StatsField> StatsFields(int channel, const SignalStats& stats)
{
    return {
        {"channel", std::to_string(channel)},
        {"samples", std::to_string(stats.samples)},
        {"idle_samples", std::to_string(stats.idleSamples)},
        {"touched_samples", std::to_string(stats.touchedSamples)},
        {"ramp_samples", std::to_string(stats.rampSamples)},
        {"baseline", ShownValue(stats.baseline)},
        {"noise_pp", ShownValue(stats.noisePp)},
        {"noise_rms", ShownValue(stats.noiseRms)},
        {"touch_level", ShownValue(stats.touchLevel)},
        {"delta", ShownValue(stats.delta)},
        {"snr", ShownValue(stats.snr)},
        {"pass", ShownValue(stats.pass)},
        {"suggested_threshold", ShownValue(stats.suggestedThreshold)},
    };
}

std::string JsonObject(const std::vector<StatsField>& fields)
{
    std::string json = "{";
    for (const StatsField& field : fields) {
        if (json.size() > 1)
            json += ",";
        // Values go in unquoted, so each must already be valid JSON, such as a number, true or
        // false.
        json += "\"" + std::string(field.name) + "\":" + field.value.value_or("null");
    }
    return json + "}";
}

std::string FormatStatsText(int channel, const SignalStats& stats)
{
    std::string text;
    for (const StatsField& field : StatsFields(channel, stats))
        text += std::string(field.name) + " " + field.value.value_or("-") + "\n";
    return text;
}

std::string FormatStatsJson(int channel, const SignalStats& stats)
{
    return JsonObject(StatsFields(channel, stats)) + "\n";
}

// Meant for stats that hold a suggestion: without one the text names 0.
std::string CrowdedSuggestionText(int channel, const SignalStats& stats)
{
    return "channel " + std::to_string(channel) + ": the suggested threshold " +
           std::to_string(stats.suggestedThreshold.value_or(0)) +
           " lies within one noise band of the idle maximum or the touch level";
}

std::string NeverIdleText(int channel, const SignalStats& stats)
{
    return "channel " + std::to_string(channel) + " was never idle in " + std::to_string(stats.samples) +
           " samples: no baseline to measure the touch against";
}
