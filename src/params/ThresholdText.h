#pragma once
// Reading a typed threshold: a whole decimal number, or else a whole hexadecimal one ("0x50", "ff"),
// after the surrounding white space is trimmed. Anything else is unreadable.
#include <cstdint>
#include <optional>
#include <string>

// No value when the text is not one number that fits 32 bits.
std::optional<int32_t> ReadThresholdText(const std::wstring& text);

// What the table holds for an unreadable box: outside 30..255, so apply and export refuse it, and
// Enter clamps it to 30 as it does an empty box.
constexpr int32_t kUnreadableThreshold = 0;
