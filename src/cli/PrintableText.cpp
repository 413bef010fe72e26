/*
 * Copies a text byte by byte, writing control bytes as hex escapes.
 */
#include "cli/PrintableText.h"

#include <cstdio>

std::string PrintableText(const std::string& text)
{
    std::string printable;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            printable += c;
            continue;
        }
        // Four characters and the terminator: 0x1B becomes \x1B.
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        printable += escaped;
    }
    return printable;
}
