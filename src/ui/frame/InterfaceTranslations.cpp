/*
 * Keeps the interface language as text in the global configuration and turns it into the
 * process-wide translations object that later text lookups go through.
 */
#include "InterfaceTranslations.h"

#include "shell/InstallLayout.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

namespace {

constexpr const char* kLanguageKey = "/Interface/Language";

} // namespace

InterfaceLanguage RememberedLanguage()
{
    return LanguageFromSetting(wxConfigBase::Get()->Read(kLanguageKey, wxString()).utf8_string());
}

void RememberLanguage(InterfaceLanguage language)
{
    wxConfigBase* config = wxConfigBase::Get();
    config->Write(kLanguageKey, wxString::FromUTF8(SettingOf(language)));
    // Written out at once, so the choice does not wait for the configuration object to be
    // destroyed.
    config->Flush();
}

bool InstallInterfaceLanguage(InterfaceLanguage language)
{
    if (language == InterfaceLanguage::Chinese) {
        wxTranslations::Set(nullptr);
        return true;
    }
    const wxFileName program(wxStandardPaths::Get().GetExecutablePath());
    // The prefixes come before AddCatalog, which searches them for the catalog file.
    for (const auto& folder : CatalogFolders(program.GetPath().utf8_string()))
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(folder.string()));
    auto* translations = new wxTranslations;
    translations->SetLanguage("en");
    // The source texts are Chinese; the English catalog translates from them.
    if (!translations->AddCatalog(kCatalogDomain, wxLANGUAGE_CHINESE_SIMPLIFIED)) {
        // Until Set takes it over, the object is still ours to delete.
        delete translations;
        wxTranslations::Set(nullptr);
        return false;
    }
    // From here wxWidgets owns the object and deletes it when another one is set.
    wxTranslations::Set(translations);
    return true;
}
