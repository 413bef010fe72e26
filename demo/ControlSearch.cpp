/*
 * Looks controls up by translated caption in the tree under a window, or by position among an
 * anchor's siblings, whose rectangles share the parent's coordinates and so compare directly.
 */
#include "ControlSearch.h"

#include "UiText.h"

#include <climits>

wxWindow* FindByCaption(wxWindow& top, const char* utf8Caption)
{
    return wxWindow::FindWindowByLabel(Tr(utf8Caption), &top);
}

wxWindow* FindRightOnRow(const wxWindow* anchor, bool (*isWanted)(const wxWindow*))
{
    if (anchor == nullptr || anchor->GetParent() == nullptr)
        return nullptr;
    const wxRect row = anchor->GetRect();
    wxWindow* nearest = nullptr;
    int nearestGap = INT_MAX;
    for (wxWindow* sibling : anchor->GetParent()->GetChildren()) {
        const wxRect place = sibling->GetRect();
        // A row at y 10 with height 20 ends at 29, so a box at y 12 with height 24 has its middle
        // at 24 and passes.
        const int middle = place.y + place.height / 2;
        const int gap = place.x - row.GetRight();
        if (sibling == anchor || !isWanted(sibling) || middle < row.y || middle > row.GetBottom() || gap < 0)
            continue;
        if (gap < nearestGap) {
            nearest = sibling;
            nearestGap = gap;
        }
    }
    return nearest;
}
