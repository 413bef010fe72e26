#pragma once
// The "Language / 语言" submenu: 中文 and English, the remembered choice checked. A new choice is
// remembered, and the user is told that it applies from the next start.
#include <wx/string.h>

#include <functional>

class wxFrame;
class wxMenu;

void AppendLanguageMenu(wxFrame& frame, wxMenu& menu, std::function<void(const wxString&)> tellUser);
