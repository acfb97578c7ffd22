/*
 * Converts between language numbers, their short names and the device's languages. One table
 * serves both LanguageName and ParseLanguage, so a name given by the first is read back by the
 * second. Device languages go through a switch of their own, and whatever finds no match ends as
 * unkonwn or as none.
 */
#include "framework/localization/LanguageEnum.h"

#include <array>
#include <utility>

#include "engine/app/Application.h"

namespace yondo {

namespace {

// The size is explicit, so a new language needs it raised along with the new row. Raised without a
// row, the spare entry would be unkonwn with an empty name, and ParseLanguage would then accept
// empty text.
constexpr std::array<std::pair<LanguageEnum, std::string_view>, 15> kNames = {{
    {LanguageEnum::unkonwn, "unkonwn"},
    {LanguageEnum::zh, "zh"},
    {LanguageEnum::zht, "zht"},
    {LanguageEnum::en, "en"},
    {LanguageEnum::fr, "fr"},
    {LanguageEnum::vi, "vi"},
    {LanguageEnum::jp, "jp"},
    {LanguageEnum::kr, "kr"},
    {LanguageEnum::de, "de"},
    {LanguageEnum::ru, "ru"},
    {LanguageEnum::pt, "pt"},
    {LanguageEnum::es, "es"},
    {LanguageEnum::it, "it"},
    {LanguageEnum::nl, "nl"},
    {LanguageEnum::th, "th"},
}};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Folds ASCII letters only, which is enough for the names in the table: 'Z' is 25 past 'A'
        // and becomes 'z'.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::string_view LanguageName(LanguageEnum language) {
    for (const auto& [value, name] : kNames) {
        if (value == language) return name;
    }
    return "unkonwn";
}

std::optional<LanguageEnum> ParseLanguage(std::string_view name, bool ignoreCase) {
    for (const auto& [value, known] : kNames) {
        // The text "unkonwn" yields a value, not none, so a caller that wants a real language has
        // to test for both.
        if (ignoreCase ? SameIgnoringCase(name, known) : name == known) return value;
    }
    return std::nullopt;
}

LanguageEnum LanguageOfSystem(engine::SystemLanguage system) {
    using S = engine::SystemLanguage;
    switch (system) {
        case S::Chinese:
        case S::ChineseSimplified:
            return LanguageEnum::zh;
        case S::ChineseTraditional:
            return LanguageEnum::zht;
        case S::English:
            return LanguageEnum::en;
        case S::French:
            return LanguageEnum::fr;
        case S::German:
            return LanguageEnum::de;
        case S::Dutch:
            return LanguageEnum::nl;
        case S::Italian:
            return LanguageEnum::it;
        case S::Japanese:
            return LanguageEnum::jp;
        case S::Korean:
            return LanguageEnum::kr;
        case S::Portuguese:
            return LanguageEnum::pt;
        case S::Russian:
            return LanguageEnum::ru;
        case S::Spanish:
            return LanguageEnum::es;
        case S::Thai:
            return LanguageEnum::th;
        case S::Vietnamese:
            return LanguageEnum::vi;
        // Joins the final return, as does a number outside the enum. With no default, compilers
        // can warn when a device language is not handled.
        case S::Unknown:
            break;
    }
    return LanguageEnum::unkonwn;
}

bool IsMainLanguage(LanguageEnum language) {
    return language == LanguageEnum::zh || language == LanguageEnum::zht ||
           language == LanguageEnum::en;
}

}  // namespace yondo
