#pragma once
// The game's language: which resource folder language-bound resources load from
// ("zht/UI/GameBoard"), which culture on-screen numbers follow, and what the start-up
// choice settled on. Set once at start-up, before any module or screen exists.
//
// Process-wide, like the rest of the localisation: the dictionary and the folder
// prefix are the same for every engine in the process.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "framework/localization/CultureInfo.h"
#include "framework/localization/LanguageChange.h"
#include "framework/localization/LanguageEnum.h"

namespace engine {
class Engine;
}

namespace yondo {

class Localization {
public:
    // Language

    // unkonwn until Init.
    static LanguageEnum GetLanguage();
    // Logs "设置语言:<name>", keeps the language, takes its culture (en-US when it has
    // none) and raises OnLanguageChanged(old, newer).
    static void SetLanguage(LanguageEnum language);
    static void Init(LanguageEnum language) { SetLanguage(language); }
    // The culture on-screen numbers of the current language follow.
    static const CultureInfo& GetCulture();

    // The language the build or the device proposes: the shipped "language.txt" when it
    // names a language (exact spelling; white space around it and a byte order mark
    // ignored), else the device's. Logs which one it took. Unkonwn with no engine.
    static LanguageEnum SystemLang();
    // The same from given facts: the text of "language.txt" (null when absent) and the
    // device language.
    static LanguageEnum SystemLang(const std::string* languageFile, engine::SystemLanguage system);

    // Paths

    // "<name>/" for a language ("zht/"), "" for unkonwn.
    static std::string LanguagePath(LanguageEnum language);
    // The culture name of a language ("zh-TW"); empty when it has none.
    static std::string_view CultureName(LanguageEnum language);
    static std::string CurrentPath() { return LanguagePath(GetLanguage()); }
    static std::string ConvertAssetPath(std::string_view path) {
        return CurrentPath() + std::string(path);
    }

    // Change event

    // Listeners, called in the order added. Add returns the id Remove takes.
    static std::size_t AddLanguageChanged(LanguageChange listener);
    static void RemoveLanguageChanged(std::size_t id);

    static constexpr const char* kLanguageFile = "language.txt";
};

}  // namespace yondo
