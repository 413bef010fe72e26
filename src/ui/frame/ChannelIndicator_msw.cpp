#include "ChannelIndicator.h"

#include <wx/dc.h>
#include <wx/msw/dc.h>
#include <wx/msw/private.h>
#include <wx/settings.h>

namespace {

// Windows draws a disabled button's caption in the system's grey text colour whatever colour the
// button was given, which is hard to read on the touch colours. A coloured button is drawn by its
// owner, so this one draws its background and caption itself, as a borderless button is drawn.
class ChannelIndicator : public wxButton {
public:
    ChannelIndicator(wxWindow* parent, const wxString& label, const wxSize& size)
        : wxButton(parent, wxID_ANY, label, wxDefaultPosition, size, wxBORDER_NONE)
    {
        Disable();
    }

    bool MSWOnDraw(WXDRAWITEMSTRUCT* item) override
    {
        const auto* drawn = reinterpret_cast<const DRAWITEMSTRUCT*>(item);
        const wxRect rect = wxRectFromRECT(drawn->rcItem);
        wxDCTemp dc(reinterpret_cast<WXHDC>(drawn->hDC), rect.GetSize());
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(GetBackgroundColour()));
        dc.DrawRectangle(rect);
        dc.SetFont(GetFont());
        dc.SetTextForeground(UseForegroundColour() ? GetForegroundColour()
                                                   : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        dc.DrawLabel(GetLabel(), rect, wxALIGN_CENTER);
        return true;
    }
};

} // namespace

wxButton* NewChannelIndicator(wxWindow* parent, const wxString& label, const wxSize& size)
{
    return new ChannelIndicator(parent, label, size);
}
