// The user's language as a Windows language id.
#include "platform/gui/language.h"

#include <utility>

namespace platform::gui {
namespace {

// Primary language ids by QLocale language; a language missing from this table has no id here and
// falls back to US English.
constexpr std::pair<QLocale::Language, int> primaryIds[] = {
    {QLocale::Arabic, 0x01},    {QLocale::Bulgarian, 0x02},
    {QLocale::Catalan, 0x03},   {QLocale::Chinese, 0x04},
    {QLocale::Czech, 0x05},     {QLocale::Danish, 0x06},
    {QLocale::German, 0x07},    {QLocale::Greek, 0x08},
    {QLocale::English, 0x09},   {QLocale::Spanish, 0x0A},
    {QLocale::Finnish, 0x0B},   {QLocale::French, 0x0C},
    {QLocale::Hebrew, 0x0D},    {QLocale::Hungarian, 0x0E},
    {QLocale::Icelandic, 0x0F}, {QLocale::Italian, 0x10},
    {QLocale::Japanese, 0x11},  {QLocale::Korean, 0x12},
    {QLocale::Dutch, 0x13},     {QLocale::NorwegianBokmal, 0x14},
    {QLocale::Polish, 0x15},    {QLocale::Portuguese, 0x16},
    {QLocale::Romanian, 0x18},  {QLocale::Russian, 0x19},
    {QLocale::Croatian, 0x1A},  {QLocale::Slovak, 0x1B},
    {QLocale::Albanian, 0x1C},  {QLocale::Swedish, 0x1D},
    {QLocale::Thai, 0x1E},      {QLocale::Turkish, 0x1F},
    {QLocale::Ukrainian, 0x22}, {QLocale::Basque, 0x2D},
    {QLocale::Galician, 0x56},
};

// One country's sub-language within a language, found by both language and territory.
struct SubLanguage {
    QLocale::Language language;
    QLocale::Territory territory;
    int id;
};

// Only the countries whose sub-language is not the default (1).
constexpr SubLanguage subLanguages[] = {
    {QLocale::Spanish, QLocale::Spain, 0x03},       {QLocale::Spanish, QLocale::Mexico, 0x02},
    {QLocale::Spanish, QLocale::Argentina, 0x0B},   {QLocale::Spanish, QLocale::Chile, 0x0D},
    {QLocale::Spanish, QLocale::Colombia, 0x09},    {QLocale::Spanish, QLocale::Uruguay, 0x0E},
    {QLocale::Portuguese, QLocale::Portugal, 0x02}, {QLocale::English, QLocale::UnitedKingdom, 0x02},
    {QLocale::English, QLocale::Australia, 0x03},   {QLocale::English, QLocale::Canada, 0x04},
};

} // namespace

int langIdOf(const QLocale& locale) {
    // A primary of 0 means no entry matched; the fallback then gives (1 << 10) | 0x09 = 0x409.
    int primary = 0;
    // The whole table is scanned and a later match would win, though each language is listed once.
    for (const auto& [language, id] : primaryIds)
        if (language == locale.language())
            primary = id;
    // The C locale and languages without a Windows id count as US English.
    if (primary == 0)
        return (0x01 << 10) | LangEnglish;
    // Sub-language 1 stands for every country not in the table: German in Austria gives (1 << 10)
    // | 0x07 = 0x407, Spanish in Mexico (2 << 10) | 0x0A = 0x80A.
    int sub = 0x01;
    for (const SubLanguage& s : subLanguages)
        if (s.language == locale.language() && s.territory == locale.territory())
            sub = s.id;
    return (sub << 10) | primary;
}

// QLocale() is the default at the time of the call, so a program that sets another default locale
// changes the answer.
int userDefaultLangId() {
    return langIdOf(QLocale());
}

} // namespace platform::gui
