#pragma once
// UTF-8 to GBK and back: the firmware's compiler reads GBK; one file per OS.
#include <string>

// Empty when the conversion is not available or a character has no GBK form.
std::string Utf8ToGbk(const std::string& utf8);
// False when the bytes are not GBK text (or the conversion is not available).
bool GbkToUtf8(const std::string& gbk, std::string& utf8);
