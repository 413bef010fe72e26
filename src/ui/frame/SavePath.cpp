/*
 * Settles the path a save writes to, asking before an existing file is replaced under a completed
 * name.
 */
#include "SavePath.h"

#include "UiText.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>

bool CompleteSavePath(wxWindow* parent, const wxString& chosen, const wxString& extension, wxString& path)
{
    wxFileName name(chosen);
    if (!name.HasExt()) {
        name.SetExt(extension);
        // Returning here leaves path as the caller passed it.
        if (name.Exists() && !AskToReplaceFile(parent, name.GetFullPath()))
            return false;
    }
    path = name.GetFullPath();
    return true;
}

bool AskToReplaceFile(wxWindow* parent, const wxString& path)
{
    wxMessageDialog question(parent, wxString::Format(Tr("文件 “%s” 已存在，要替换它吗？"), path), Tr("确认替换"),
                             wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    // Closing the question any other way counts as declining.
    return question.ShowModal() == wxID_YES;
}
