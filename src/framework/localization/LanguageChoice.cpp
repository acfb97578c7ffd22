/*
 * Picks the start-up language and puts it into effect. Read gathers the preference, the language
 * file and the device language, Choose settles on one language from those facts alone, and Start
 * lets a command-line language bypass both. Start then sets the language before loading the
 * dictionaries, because they come from that language's folder.
 */
#include "framework/localization/LanguageChoice.h"

#include "engine/backend/Backend.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "framework/localization/LString.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedDict.h"
#include "framework/localization/ShowByLang.h"
#include "framework/localization/TextHelper.h"
#include "framework/security/PlayerPrefsAES.h"

namespace yondo {

namespace {

// A function-local static, so what SetCommandLine stores is still there at a restart. It has to be
// set before Start to count.
LanguageEnum& CommandLine() {
    static LanguageEnum language = LanguageEnum::unkonwn;
    return language;
}

}  // namespace

LanguageEnum LanguageChoice::Choose(const LanguageSources& sources) {
    const LanguageEnum stored =
        ParseLanguage(sources.preference, /*ignoreCase=*/true).value_or(LanguageEnum::unkonwn);
    if (stored != LanguageEnum::unkonwn) return stored;
    const std::string* file = sources.languageFile ? &*sources.languageFile : nullptr;
    const LanguageEnum proposed = Localization::SystemLang(file, sources.system);
    // Only this path is limited to the main languages: an fr device with no file starts in en,
    // while the preference "FR" has already returned fr above.
    return IsMainLanguage(proposed) ? proposed : LanguageEnum::en;
}

LanguageSources LanguageChoice::Read() {
    LanguageSources sources;
    engine::Engine* engine = engine::Engine::Current();
    // Empty sources lead Choose to en.
    if (!engine) return sources;
    sources.preference = PlayerPrefsAES::GetString(kPreferenceKey);
    // Absent is the usual case: asked first, so it is not logged as a missing resource.
    if (engine->GetResources().Exists(Localization::kLanguageFile)) {
        sources.languageFile = engine->GetResources().LoadText(Localization::kLanguageFile);
    }
    sources.system = engine->GetApplication().GetSystemLanguage();
    return sources;
}

void LanguageChoice::SetCommandLine(LanguageEnum language) {
    CommandLine() = language;
}

LanguageEnum LanguageChoice::Start() {
    TextHelper::Register();
    ShowByLang::Register();
    const LanguageEnum language =
        CommandLine() != LanguageEnum::unkonwn ? CommandLine() : Choose(Read());
    Localization::Init(language);
    // Text drawn from now on uses the font forms of the language's region.
    if (engine::Engine* engine = engine::Engine::Current()) {
        const std::string_view culture = Localization::CultureName(language);
        engine->GetBackend().SetTextLanguage(culture.empty() ? "en-US" : culture);
    }
    // Emptied first, so no key of an earlier start-up's language remains.
    LocalizedDict::Ins().UnLoad();
    LString::Load_TolmoText();
    LString::Load_ScriptText();
    LString::Load_UITemplateText();
    return language;
}

}  // namespace yondo
