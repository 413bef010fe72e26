#include "ChannelIndicator.h"

// GTK keeps a disabled button's own foreground colour: the native button reads as it should.
wxButton* NewChannelIndicator(wxWindow* parent, const wxString& label, const wxSize& size)
{
    auto* indicator = new wxButton(parent, wxID_ANY, label, wxDefaultPosition, size, wxBORDER_NONE);
    indicator->Disable();
    return indicator;
}
