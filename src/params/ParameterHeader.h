#pragma once
// The parameter table as the C header the firmware includes: GBK bytes, CR LF line ends, no line
// end after the last line.
#include "debug/TouchController.h"

#include <string>

std::string BuildParameterHeader(int channelCount, const ChannelValues& channelMap,
                                 const ChannelValues& threshold);

// Writes bytes to path: a regular file whole or not at all (a temporary file renamed into place,
// keeping the old file's mode), through a symbolic link to its target, and straight into a device,
// FIFO or terminal. errno tells why it failed.
bool WriteFileAtomically(const std::string& path, const std::string& bytes);
