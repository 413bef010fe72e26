#pragma once
// UTF-8 to GBK, the encoding the firmware's compiler reads; one file per OS.
#include <string>

// Empty when the conversion is not available or a character has no GBK form.
std::string Utf8ToGbk(const std::string& utf8);
