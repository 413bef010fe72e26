/*
 * Formats optional measures, with one shared mark for an absent value; the numeric formats go
 * through Printed, whose buffer cuts off text beyond 31 characters.
 */
#include "tuning/MeasureText.h"

#include <cmath>
#include <cstdio>

namespace {

const char kMissing[] = "-";

std::string Printed(const char* format, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

std::string MeasureText(const std::optional<double>& value)
{
    if (!value)
        return kMissing;
    // Medians of integer samples are whole or halves: one decimal is exact.
    if (*value == std::floor(*value))
        return Printed("%.0f", *value);
    return Printed("%.1f", *value);
}

std::string MeasureText(const std::optional<int>& value)
{
    return value ? std::to_string(*value) : kMissing;
}

std::string RatioText(const std::optional<double>& value)
{
    // The decimal stays even for whole ratios: 7 gives "7.0", where MeasureText gives "7".
    return value ? Printed("%.1f", *value) : kMissing;
}
