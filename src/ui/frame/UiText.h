#pragma once
// The Chinese texts live in the source as UTF-8 and pass through the translation lookup.
#include <wx/intl.h>
#include <wx/string.h>

inline wxString Tr(const char* utf8)
{
    return wxGetTranslation(wxString::FromUTF8(utf8));
}
