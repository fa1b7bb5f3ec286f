#pragma once
// The user's language as a Windows language id: the primary language in the
// low 10 bits (Spanish 10, Portuguese 22, English 9), the sub-language (the
// country) above them. It comes from the default QLocale, which follows the
// environment (LC_ALL, LC_NUMERIC, LANG) unless a program sets another.
#include <QLocale>

namespace platform::gui {

inline constexpr int LangEnglish = 0x09;
inline constexpr int LangSpanish = 0x0A;
inline constexpr int LangPortuguese = 0x16;

int langIdOf(const QLocale& locale);
// The user's default language id, as GetUserDefaultLangID gives it.
int userDefaultLangId();

constexpr int primaryLanguage(int langId) {
    return langId & 0x3FF;
}

// Spanish or Portuguese is the primary language: such users keep the
// programs' Spanish design texts, others get English ones.
constexpr bool spanishOrPortuguese(int langId) {
    const int primary = primaryLanguage(langId);
    return primary == LangSpanish || primary == LangPortuguese;
}

} // namespace platform::gui
