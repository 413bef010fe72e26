#include "SavePath.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>

bool CompleteSavePath(wxWindow* parent, const wxString& chosen, const wxString& extension, wxString& path)
{
    wxFileName name(chosen);
    if (!name.HasExt()) {
        name.SetExt(extension);
        if (name.Exists() && !AskToReplaceFile(parent, name.GetFullPath()))
            return false;
    }
    path = name.GetFullPath();
    return true;
}

bool AskToReplaceFile(wxWindow* parent, const wxString& path)
{
    wxMessageDialog question(parent,
                             wxString::Format(_("File '%s' already exists, do you really want to overwrite it?"), path),
                             _("Confirm"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    return question.ShowModal() == wxID_YES;
}
