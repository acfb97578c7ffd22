#pragma once
// The languages the game knows, with their stored numbers. `unkonwn` (spelled so)
// means no language chosen. The names double as resource folder names ("zht/") and
// as the text of the preference "lang" and the file "language.txt".

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {
enum class SystemLanguage;
}

namespace yondo {

enum class LanguageEnum : std::int32_t {
    unkonwn = 0,
    zh = 1000,   // Simplified Chinese
    zht = 1001,  // Traditional Chinese
    en = 2000,
    fr = 3000,
    vi = 4000,
    jp = 5000,
    kr = 6000,
    de = 7000,
    ru = 8000,
    pt = 9000,
    es = 10000,
    it = 20000,
    nl = 30000,
    th = 40000,
};

// "zh", "unkonwn", ...; "unkonwn" for a number that names no language.
std::string_view LanguageName(LanguageEnum language);
// The language of a name. Case-sensitive unless `ignoreCase`; none for anything else
// (numbers included).
std::optional<LanguageEnum> ParseLanguage(std::string_view name, bool ignoreCase = false);
// The game language for a device language: Chinese and Simplified Chinese are zh,
// Traditional Chinese zht, and so on; unkonwn for the rest.
LanguageEnum LanguageOfSystem(engine::SystemLanguage system);
// zh, zht and en: the languages the game is written in and that the device may pick.
bool IsMainLanguage(LanguageEnum language);

}  // namespace yondo
