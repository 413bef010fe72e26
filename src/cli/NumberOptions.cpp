/*
 * Checks numbers given as option text and returns an empty string for a good one, otherwise the
 * message to show. The parsed value is not handed back, so the caller converts the text itself.
 */
#include "cli/NumberOptions.h"

#include "cli/PrintableText.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace {

// "in 1..10", or "of 1 or more" where the upper end is only the type's limit.
std::string RangeText(uint64_t min, uint64_t max)
{
    if (max >= static_cast<uint64_t>(INT_MAX))
        return "of " + std::to_string(min) + " or more";
    return "in " + std::to_string(min) + ".." + std::to_string(max);
}

std::string Quoted(const std::string& text)
{
    return "'" + PrintableText(text) + "'";
}

} // namespace

std::string CheckWholeNumber(const std::string& text, uint64_t min, uint64_t max)
{
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, status] = std::from_chars(text.data(), end, value);
    const std::string wanted = "give a whole number " + RangeText(min, max);
    // The whole text must be digits: "12x" and "-5" fail here. A number too big for 64 bits passes
    // on, to be called out of range below instead of no number.
    if (text.empty() || stop != end || (status != std::errc() && status != std::errc::result_out_of_range))
        return Quoted(text) + " is not a whole number; " + wanted;
    if (status == std::errc::result_out_of_range || value < min || value > max)
        return text + " is out of range; " + wanted;
    return {};
}

std::string CheckSeconds(const std::string& text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    // The fixed format takes no exponent, so "1e3" stops at the e and is refused. It does accept
    // "inf" and "nan", hence the isfinite test.
    const auto [stop, status] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || stop != end || status != std::errc() || !std::isfinite(value) || value <= 0)
        return Quoted(text) + " is not a time; give a number of seconds above 0, such as 30 or 0.5";
    return {};
}
