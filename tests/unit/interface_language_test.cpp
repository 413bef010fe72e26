// The remembered interface language: only an English choice leaves the Chinese default.
#include "shell/InterfaceLanguage.h"

#include <gtest/gtest.h>

// Checks which language a stored setting selects, and that SettingOf and LanguageFromSetting agree
// for both languages. The match is exact: "EN" and "en_US" give Chinese, just like the unrelated
// "fr".
TEST(InterfaceLanguage, OnlyTheEnglishSettingSelectsEnglish)
{
    const struct {
        const char* setting;
        InterfaceLanguage language;
    } cases[] = {
        {"en", InterfaceLanguage::English},   {"", InterfaceLanguage::Chinese},
        {"zh_CN", InterfaceLanguage::Chinese}, {"EN", InterfaceLanguage::Chinese},
        {"en_US", InterfaceLanguage::Chinese}, {"fr", InterfaceLanguage::Chinese},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageFromSetting(c.setting), c.language) << '"' << c.setting << '"';
}

TEST(InterfaceLanguage, EachChoiceIsStoredSoThatItReadsBack)
{
    // Going through both functions leaves the stored text itself open, as long as it reads back.
    for (InterfaceLanguage language : {InterfaceLanguage::Chinese, InterfaceLanguage::English})
        EXPECT_EQ(LanguageFromSetting(SettingOf(language)), language);
}
