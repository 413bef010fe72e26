#include "cli/StatsFormat.h"

#include <cstdio>
#include <vector>

namespace {

struct Field {
    const char* name;
    std::optional<std::string> value;  // absent: the part could not be measured
};

// At most three decimals, without trailing zeros: 20, 20.5, 3.333.
std::string Decimal(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string shown = text;
    while (shown.back() == '0')
        shown.pop_back();
    if (shown.back() == '.')
        shown.pop_back();
    return shown == "-0" ? "0" : shown;
}

std::optional<std::string> Shown(const std::optional<double>& value)
{
    return value ? std::optional<std::string>(Decimal(*value)) : std::nullopt;
}

std::optional<std::string> Shown(const std::optional<int>& value)
{
    return value ? std::optional<std::string>(std::to_string(*value)) : std::nullopt;
}

std::optional<std::string> Shown(const std::optional<bool>& value)
{
    return value ? std::optional<std::string>(*value ? "true" : "false") : std::nullopt;
}

std::vector<Field> Fields(int channel, const SignalStats& stats)
{
    return {
        {"channel", std::to_string(channel)},
        {"samples", std::to_string(stats.samples)},
        {"idle_samples", std::to_string(stats.idleSamples)},
        {"touched_samples", std::to_string(stats.touchedSamples)},
        {"ramp_samples", std::to_string(stats.rampSamples)},
        {"baseline", Shown(stats.baseline)},
        {"noise_pp", Shown(stats.noisePp)},
        {"noise_rms", Shown(stats.noiseRms)},
        {"touch_level", Shown(stats.touchLevel)},
        {"delta", Shown(stats.delta)},
        {"snr", Shown(stats.snr)},
        {"pass", Shown(stats.pass)},
        {"suggested_threshold", Shown(stats.suggestedThreshold)},
    };
}

} // namespace

std::string FormatStatsText(int channel, const SignalStats& stats)
{
    std::string text;
    for (const Field& field : Fields(channel, stats))
        text += std::string(field.name) + " " + field.value.value_or("-") + "\n";
    return text;
}

std::string FormatStatsJson(int channel, const SignalStats& stats)
{
    std::string json = "{";
    for (const Field& field : Fields(channel, stats)) {
        if (json.size() > 1)
            json += ",";
        json += "\"" + std::string(field.name) + "\":" + field.value.value_or("null");
    }
    return json + "}\n";
}
