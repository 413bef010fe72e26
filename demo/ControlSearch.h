#pragma once
// Finding the main window's controls from outside it, as a person would: by the caption they show,
// by their kind, or by their place on a row beside a control that has a caption.
#include <wx/window.h>

// The first window of type Wanted in the tree under window (window itself included), depth first.
template <class Wanted>
Wanted* FindDescendant(wxWindow* window)
{
    if (auto* wanted = dynamic_cast<Wanted*>(window))
        return wanted;
    for (wxWindow* child : window->GetChildren()) {
        if (Wanted* wanted = FindDescendant<Wanted>(child))
            return wanted;
    }
    return nullptr;
}

// The control under top whose caption is the translation of the UTF-8 text; null when none shows it.
wxWindow* FindByCaption(wxWindow& top, const char* utf8Caption);

// The sibling of anchor that passes isWanted, nearest to anchor's right, with its middle within
// anchor's height: the box on the same row of a form. Null for a null anchor or when there is none.
wxWindow* FindRightOnRow(const wxWindow* anchor, bool (*isWanted)(const wxWindow*));

template <class Wanted>
Wanted* FindRightOnRow(const wxWindow* anchor)
{
    return static_cast<Wanted*>(
        FindRightOnRow(anchor, [](const wxWindow* w) { return dynamic_cast<const Wanted*>(w) != nullptr; }));
}
