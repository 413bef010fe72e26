#include "ZelkApp.h"

#include "CloseOnSignal.h"
#include "InterfaceTranslations.h"
#include "MainFrame.h"
#include "SettingsFile.h"
#include "UiText.h"

#include <wx/image.h>

#ifndef __WXMSW__
#include "WindowMain.h"
#include "shell/ProgramArguments.h"
#endif

bool ZelkApp::OnInit()
{
    wxInitAllImageHandlers();
#ifndef __WXMSW__
    // Windows keeps the settings in the registry; elsewhere the toolkit's own file handling is
    // replaced by one that cannot be held up or misled by the file it finds.
    const SettingsFile* settings = InstallSettingsFile();
#endif
    // A missing English catalog leaves the window in Chinese, as it is without one.
    InstallInterfaceLanguage(RememberedLanguage());
    MainFrame* frame = MainFrame::Instance();
    frame->Show();
    SetTopWindow(frame);
#ifndef __WXMSW__
    if (settings->Loaded() == SettingsFile::Load::Ignored)
        frame->ReportStatus(wxString::Format(Tr("设置文件无法读取，已改用默认设置：%s"),
                                             wxString(settings->Path().c_str(), *wxConvFileName)),
                            true);
#endif
    CloseWindowOnEndRequest(*this);
    // A file manager opens a recording with the program. Outside Windows a file is named by
    // bytes, which are what is opened; a name the toolkit cannot read as text is shown escaped.
#ifdef __WXMSW__
    if (argc > 1)
        frame->OpenRecording(argv[1]);
#else
    if (argc > 1)
        frame->OpenRecordingFile(ArgumentBytes(argv[1]), argv[1]);
    else if (!UnreadableArguments().empty())
        frame->OpenRecordingFile(UnreadableArguments().front(),
                                 wxString::FromUTF8(EscapedBytes(UnreadableArguments().front())));
#endif
    return true;
}
