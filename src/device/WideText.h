#pragma once
// Text at the edge of the Windows API: UTF-8 inside the program, UTF-16 in every W call, so that
// Chinese port, file and folder names pass whatever the system's code page is. Windows only.
#include <string>

std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);
