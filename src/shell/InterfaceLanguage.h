#pragma once
// The interface language: Chinese unless the user chose English; the choice takes effect at the
// next start.
#include <string>

enum class InterfaceLanguage { Chinese, English };

// The remembered setting; anything but "en", or nothing at all, keeps the Chinese interface.
InterfaceLanguage LanguageFromSetting(const std::string& setting);
std::string SettingOf(InterfaceLanguage language);

// The name of the message catalogs, <folder>/<language>/LC_MESSAGES/touchtuner.mo.
inline constexpr const char* kCatalogDomain = "touchtuner";
