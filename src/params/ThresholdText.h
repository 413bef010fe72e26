#pragma once
// Reading a typed threshold the way the C library's wcstol reads it: decimal first; when that does
// not take the whole text, hexadecimal; 0 when neither reads a number.
#include <cstdint>
#include <string>

int32_t ReadThresholdText(const std::wstring& text);
