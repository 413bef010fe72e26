#pragma once
// What the command-line program sets up before it parses, one file per OS: its arguments as
// UTF-8 (a Chinese file name must survive) and output that behaves the same everywhere.
#include <string>
#include <vector>

std::vector<std::string> PrepareProcess(int argc, char** argv);
