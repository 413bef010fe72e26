#pragma once
// The command line as the system gave it, for a toolkit that takes its arguments as text only and
// drops, with a warning on stderr, an argument it cannot convert (a file name in another encoding
// than the system's). Such arguments are kept apart as bytes, and shown escaped.
#include <functional>
#include <string>
#include <vector>

struct SplitArguments {
    // The program's name and the arguments convertible to text, in their order, followed by a null
    // entry as argv is: what the toolkit is given.
    std::vector<char*> text;
    // The others, in their order.
    std::vector<std::string> bytesOnly;
};

SplitArguments SplitByConversion(int argc, char** argv, const std::function<bool(const char*)>& convertible);

// Bytes as UTF-8 text to show: whole UTF-8 characters as they are, every other byte as \xNN.
std::string EscapedBytes(const std::string& bytes);
