#include "LanguageMenu.h"

#include "InterfaceTranslations.h"
#include "UiText.h"

#include <wx/frame.h>
#include <wx/menu.h>

namespace {

struct LanguageItem {
    InterfaceLanguage language;
    const char* name; // in its own language, so that either reader finds it
};

const LanguageItem kLanguageItems[] = {
    {InterfaceLanguage::Chinese, "中文"},
    {InterfaceLanguage::English, "English"},
};

} // namespace

void AppendLanguageMenu(wxFrame& frame, wxMenu& menu, std::function<void(const wxString&)> tellUser)
{
    auto* languages = new wxMenu;
    const InterfaceLanguage remembered = RememberedLanguage();
    for (const LanguageItem& item : kLanguageItems) {
        wxMenuItem* entry = languages->AppendRadioItem(wxID_ANY, wxString::FromUTF8(item.name));
        entry->Check(item.language == remembered);
        const InterfaceLanguage language = item.language;
        frame.Bind(
            wxEVT_MENU,
            [language, tellUser](wxCommandEvent&) {
                RememberLanguage(language);
                // Captions are set once, while the window is built.
                tellUser(Tr("语言设置已保存，重新启动程序后生效。"));
            },
            entry->GetId());
    }
    // The same words in both languages: the way back must be readable in either.
    menu.AppendSubMenu(languages, wxString::FromUTF8("Language / 语言"));
}
