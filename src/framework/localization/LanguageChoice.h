#pragma once
// The language the game starts in, and the start-up step that sets it and loads the
// dictionaries. The rule, first match wins:
//   1. a language given on the command line (--lang);
//   2. the encrypted preference "lang" naming a language, in any letter case (nothing
//      in the game writes it; it is how a build or a tester reaches fr, de, ...);
//   3. Localization::SystemLang ("language.txt", else the device language) when that
//      is zh, zht or en;
//   4. en.

#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "framework/localization/LanguageEnum.h"

namespace yondo {

// What the choice looks at.
struct LanguageSources {
    std::string preference;                   // the preference "lang"; empty when unset
    std::optional<std::string> languageFile;  // text of "language.txt"; none when absent
    engine::SystemLanguage system = engine::SystemLanguage::Unknown;
};

class LanguageChoice {
public:
    static LanguageEnum Choose(const LanguageSources& sources);
    // The sources as the current engine has them.
    static LanguageSources Read();

    // The command-line language (unkonwn: none), kept for every later start-up.
    static void SetCommandLine(LanguageEnum language);

    // Chooses, Localization::Init with the choice, tells the back end the culture its
    // text is in, then empties the dictionary and loads "TolmoText", "ScriptText" and
    // "UITemplateText" (a restart loads them afresh). Also makes the localisation
    // components known to templates.
    static LanguageEnum Start();

    static constexpr const char* kPreferenceKey = "lang";
};

}  // namespace yondo
