/*
 * Asks Windows for the whole bar, item 0, and turns its left, top, right and bottom edges into
 * position and size.
 */
#include "MenuBarRect.h"

#include <wx/frame.h>

#include <windows.h>

wxRect MenuBarScreenRect(const wxFrame& frame)
{
    MENUBARINFO bar{};
    bar.cbSize = sizeof(bar);
    if (!GetMenuBarInfo(static_cast<HWND>(frame.GetHWND()), OBJID_MENU, 0, &bar))
        return wxRect();
    return wxRect(bar.rcBar.left, bar.rcBar.top, bar.rcBar.right - bar.rcBar.left, bar.rcBar.bottom - bar.rcBar.top);
}
