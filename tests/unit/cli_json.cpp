/*
 * Cuts JSON text into keys and raw value texts by searching for delimiters, with no handling of
 * nesting or escapes. ParseJsonArray splits at closing braces and hands each object to
 * ParseJsonObject; values stay text until Number converts them.
 */
#include "cli_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace clitest {

double Printed::Number(const std::string& key) const
{
    const auto found = values.find(key);
    if (found == values.end()) {
        ADD_FAILURE() << "no " << key;
        return 0;
    }
    char* end = nullptr;
    const double value = std::strtod(found->second.c_str(), &end);
    // The first test rejects text that holds no number, such as null; the second rejects trailing
    // characters, such as 12x.
    EXPECT_TRUE(end != found->second.c_str() && *end == '\0') << key << " = " << found->second;
    return value;
}

// One flat JSON object of numbers, booleans and nulls: the values hold no comma or colon.
Printed ParseJsonObject(const std::string& text)
{
    Printed printed;
    EXPECT_EQ(text.substr(0, 2), "{\"");
    EXPECT_EQ(text.substr(text.size() > 2 ? text.size() - 2 : 0), "}\n");
    // Drops the opening brace and the closing brace with its line end: {"a":1} plus line end is 8
    // characters, so 5 are kept from index 1.
    const std::string body = text.size() > 3 ? text.substr(1, text.size() - 3) : "";
    size_t at = 0;
    while (at < body.size()) {
        const size_t comma = std::min(body.find(',', at), body.size());
        const std::string pair = body.substr(at, comma - at);
        const size_t colon = pair.find(':');
        EXPECT_TRUE(colon != std::string::npos && pair.front() == '"' && pair[colon - 1] == '"') << pair;
        const std::string key = pair.substr(1, colon - 2);
        printed.keys.push_back(key);
        printed.values[key] = pair.substr(colon + 1);
        at = comma + 1;
    }
    return printed;
}

std::vector<Printed> ParseJsonArray(const std::string& text)
{
    std::vector<Printed> objects;
    EXPECT_EQ(text.substr(0, 1), "[");
    EXPECT_EQ(text.substr(text.size() > 2 ? text.size() - 2 : 0), "]\n");
    const std::string body = text.size() > 3 ? text.substr(1, text.size() - 3) : "";
    size_t at = 0;
    while (at < body.size()) {
        const size_t end = std::min(body.find('}', at), body.size());
        // The line end is added because ParseJsonObject expects one after the closing brace.
        objects.push_back(ParseJsonObject(body.substr(at, end + 1 - at) + "\n"));
        at = end + 2;  // past the comma
    }
    return objects;
}

} // namespace clitest
