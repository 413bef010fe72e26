/*
 * Converts the interface language to its remembered text and back; reading compares exactly, so
 * "EN" or "en_US" gives Chinese just as an empty setting does.
 */
#include "shell/InterfaceLanguage.h"

namespace {

constexpr const char* kEnglishSetting = "en";
constexpr const char* kChineseSetting = "zh_CN";

} // namespace

InterfaceLanguage LanguageFromSetting(const std::string& setting)
{
    return setting == kEnglishSetting ? InterfaceLanguage::English : InterfaceLanguage::Chinese;
}

std::string SettingOf(InterfaceLanguage language)
{
    return language == InterfaceLanguage::English ? kEnglishSetting : kChineseSetting;
}
