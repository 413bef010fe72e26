/*
 * Sets each caption on the button in turn to measure its best width, then shows the first and
 * fixes the widest as minimum.
 */
#include "ButtonCaptions.h"

#include <wx/button.h>

#include <algorithm>

void SetButtonCaptions(wxButton& button, std::initializer_list<wxString> captions)
{
    if (captions.size() == 0)
        return;
    int widest = 0;
    for (const wxString& caption : captions) {
        button.SetLabel(caption);
        widest = std::max(widest, button.GetBestSize().x);
    }
    button.SetLabel(*captions.begin());
    button.SetMinSize(wxSize(widest, button.GetMinSize().y));
}
