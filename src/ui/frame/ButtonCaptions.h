#pragma once
// A button whose caption changes with its state (暂停 / 继续, 录制 / 停止录制 ...) is made wide
// enough for the widest of its captions once, so that no caption is cut off and the buttons beside
// it do not move when it changes.
#include <wx/string.h>

#include <initializer_list>

class wxButton;

// Shows the first caption; the button keeps at least the width of the widest.
void SetButtonCaptions(wxButton& button, std::initializer_list<wxString> captions);
