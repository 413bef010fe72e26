#include "MenuBarRect.h"

#include <wx/frame.h>
#include <wx/menu.h>

// The bar is a widget of its own here.
wxRect MenuBarScreenRect(const wxFrame& frame)
{
    const wxMenuBar* bar = frame.GetMenuBar();
    return bar && bar->IsShownOnScreen() ? bar->GetScreenRect() : wxRect();
}
