#pragma once
// Places a window made after the generated layout beside one of the layout's own, in the same sizer.
#include <wx/sizer.h>
#include <wx/window.h>

enum class SizerSide { Before, After };

inline void InsertBeside(wxWindow& beside, SizerSide side, wxWindow* window, int proportion, int flags, int border)
{
    wxSizer* sizer = beside.GetContainingSizer();
    const wxSizerItemList& items = sizer->GetChildren();
    size_t index = 0;
    while (index < items.size() && items[index]->GetWindow() != &beside)
        ++index;
    sizer->Insert(side == SizerSide::After ? index + 1 : index, window, proportion, flags, border);
}
