#include "record/DriftCsv.h"

#include <charconv>

namespace {

// The shortest text that reads back as the same value: a median is a whole or a half.
std::string Number(double value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

} // namespace

std::string FormatDriftCsv(const std::vector<ChannelDrift>& drifts)
{
    std::string csv(kDriftCsvHeader);
    csv += '\n';
    for (const ChannelDrift& drift : drifts) {
        for (const MinuteLevel& minute : drift.minutes) {
            csv += std::to_string(drift.channel) + ',' + std::to_string(minute.minute) + ',';
            csv += (minute.baseline ? Number(*minute.baseline) : std::string()) + ',';
            csv += (minute.noisePp ? std::to_string(*minute.noisePp) : std::string()) + '\n';
        }
    }
    return csv;
}
