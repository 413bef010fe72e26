#pragma once
// Why a parameter header was refused, in the command line's words: "NAME:LINE: ...".
#include "params/ParameterHeaderReader.h"

#include <string>

// name is the file's name as it may be shown; the fault is not None.
std::string HeaderFaultText(const HeaderRead& read, const std::string& name);
