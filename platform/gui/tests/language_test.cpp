// The language id the forms choose their texts by.
#include "platform/gui/language.h"

#include <gtest/gtest.h>

using namespace platform::gui;

// The ids are Windows language ids: sub-language above the primary language. The C locale falls
// back to US English, 0x0409.
TEST(Language, LocaleGivesTheWindowsLanguageId) {
    const struct {
        const char* locale;
        int id;
    } cases[] = {{"es_ES", 0x0C0A}, {"es_AR", 0x2C0A}, {"pt_BR", 0x0416}, {"pt_PT", 0x0816},
                 {"en_US", 0x0409}, {"en_GB", 0x0809}, {"fr_FR", 0x040C}, {"C", 0x0409}};
    for (const auto& c : cases)
        EXPECT_EQ(langIdOf(QLocale(c.locale)), c.id) << c.locale;
}

// Masking with 0x3FF keeps the primary language: 0x0C0A gives 0x0A, 0x0416 gives 0x16 and 0x0809
// gives 0x09.
TEST(Language, PrimaryLanguageIsTheLowTenBits) {
    EXPECT_EQ(primaryLanguage(0x0C0A), LangSpanish);
    EXPECT_EQ(primaryLanguage(0x0416), LangPortuguese);
    EXPECT_EQ(primaryLanguage(0x0809), LangEnglish);
}

// Only the low ten bits decide the result: 0x0A << 10 is 0x2800, whose primary language is 0.
TEST(Language, SpanishAndPortugueseOfEveryCountryKeepTheSpanishTexts) {
    for (const int id : {0x0C0A, 0x2C0A, 0x0416, 0x0816})
        EXPECT_TRUE(spanishOrPortuguese(id)) << id;
    // English, French, and sub-language 10 over no primary language.
    for (const int id : {0x0409, 0x0809, 0x040C, 0x0A << 10})
        EXPECT_FALSE(spanishOrPortuguese(id)) << id;
}

// The test saves the default locale and restores it afterwards, since setDefault changes it for
// the whole process.
TEST(Language, UserDefaultFollowsTheDefaultLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale("pt_BR"));
    EXPECT_EQ(userDefaultLangId(), 0x0416);
    QLocale::setDefault(before);
}
