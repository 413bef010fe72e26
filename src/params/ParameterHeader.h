#pragma once
// The parameter table as the C header the firmware includes: GBK bytes, CR LF line ends, no line
// end after the last line.
#include "debug/TouchController.h"

#include <string>

std::string BuildParameterHeader(int channelCount, const ChannelValues& channelMap,
                                 const ChannelValues& threshold);

// Writes bytes to path (UTF-8), whole or not at all (a temporary file renamed into place).
bool WriteFileAtomically(const std::string& path, const std::string& bytes);
