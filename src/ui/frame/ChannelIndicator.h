#pragma once
// A channel's indicator: a borderless button that shows the channel's state in its background
// colour and takes no clicks (it is made disabled). Its caption reads as on Linux whatever the
// state colour: in the indicator's own foreground colour where one is set, greyed where not.
// One file per toolkit.
#include <wx/button.h>

wxButton* NewChannelIndicator(wxWindow* parent, const wxString& label, const wxSize& size);
