#pragma once
// Text from a file or the command line made safe to echo on a terminal.
#include <string>

// Control bytes (below 0x20, and 0x7F) become \xNN; everything else, UTF-8 included, is kept.
std::string PrintableText(const std::string& text);
