/*
 * Writes the first count rows of a board table as lines or as one JSON object, numbering channels
 * from 1 although the arrays start at 0.
 */
#include "cli/TableFormat.h"

std::string FormatTableText(const BoardTable& table)
{
    std::string text;
    for (int i = 0; i < table.count; ++i) {
        text += std::to_string(i + 1) + " TK" + std::to_string(table.mapping[i]) + " " +
                std::to_string(table.threshold[i]) + "\n";
    }
    return text;
}

std::string FormatTableJson(const BoardTable& table)
{
    std::string json = "{\"channels\":[";
    for (int i = 0; i < table.count; ++i) {
        if (i > 0)
            json += ",";
        json += "{\"channel\":" + std::to_string(i + 1) + ",\"mapping\":" + std::to_string(table.mapping[i]) +
                ",\"threshold\":" + std::to_string(table.threshold[i]) + "}";
    }
    // The streamed channel is 1-based, so 0 cannot name one and becomes null.
    json += "],\"current\":" + (table.current > 0 ? std::to_string(table.current) : std::string("null")) + "}\n";
    return json;
}
