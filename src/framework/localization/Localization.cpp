/*
 * Keeps the process's current language together with its culture and its change listeners, and
 * derives folder prefixes and culture names from a language. All of that state sits in one static
 * State reached through Current. SetLanguage updates it completely before it calls the listeners,
 * so a listener that asks for the language, the culture or a path gets the new one. The SystemLang
 * functions only propose a language; LanguageChoice decides and passes its choice to Init.
 */
#include "framework/localization/Localization.h"

#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace yondo {

namespace {

constexpr const char* kTag = "localization";

struct State {
    LanguageEnum language = LanguageEnum::unkonwn;
    // A pointer, so it can be moved to another culture. It starts at en-US, which lets GetCulture
    // work before Init.
    const CultureInfo* culture = &CultureInfo::Get("en-US");
    std::size_t nextId = 1;
    // Sorted by id, and ids only go up, so walking the map calls listeners in the order they were
    // added.
    std::map<std::size_t, LanguageChange> listeners;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
State& Current() {
    static State state;
    return state;
}

// White space around the text, and a UTF-8 byte order mark before it (an editor's).
std::string_view Trim(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const char* space = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(space);
    // Text of nothing but white space becomes empty, which matches no language name, so SystemLang
    // falls back to the device.
    if (first == std::string_view::npos) return {};
    // Both positions are inclusive, hence the + 1: for " zht\r\n" first is 1 and last is 3, giving
    // 3 characters, "zht". The result is a view into the caller's text and must not outlive it.
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Used for the log line only; the choice itself goes through LanguageOfSystem.
std::string_view SystemLanguageName(engine::SystemLanguage system) {
    using S = engine::SystemLanguage;
    switch (system) {
        case S::English:
            return "English";
        case S::Chinese:
            return "Chinese";
        case S::ChineseSimplified:
            return "ChineseSimplified";
        case S::ChineseTraditional:
            return "ChineseTraditional";
        case S::French:
            return "French";
        case S::Vietnamese:
            return "Vietnamese";
        case S::Japanese:
            return "Japanese";
        case S::Korean:
            return "Korean";
        case S::German:
            return "German";
        case S::Russian:
            return "Russian";
        case S::Portuguese:
            return "Portuguese";
        case S::Spanish:
            return "Spanish";
        case S::Italian:
            return "Italian";
        case S::Dutch:
            return "Dutch";
        case S::Thai:
            return "Thai";
        case S::Unknown:
            break;
    }
    return "Unknown";
}

}  // namespace

LanguageEnum Localization::GetLanguage() {
    return Current().language;
}

// Setting the language already in use still notifies the listeners, with old and newer equal.
void Localization::SetLanguage(LanguageEnum language) {
    State& state = Current();
    engine::Log::Info(kTag, "设置语言:" + std::string(LanguageName(language)));
    const LanguageEnum old = state.language;
    state.language = language;
    const std::string_view culture = CultureName(language);
    state.culture = &CultureInfo::Get(culture.empty() ? "en-US" : culture);
    // A snapshot, so a listener may add or remove listeners.
    std::vector<LanguageChange> listeners;
    for (const auto& [id, listener] : state.listeners) listeners.push_back(listener);
    // The snapshot fixes who is called for this change: a listener removed by an earlier one still
    // gets this call, and one added now waits for the next change. If a listener sets the language
    // again, that inner change reaches every listener before this loop goes on.
    for (const LanguageChange& listener : listeners) listener(old, language);
}

const CultureInfo& Localization::GetCulture() {
    return *Current().culture;
}

LanguageEnum Localization::SystemLang(const std::string* languageFile,
                                      engine::SystemLanguage system) {
    if (languageFile) {
        const std::string_view text = Trim(*languageFile);
        std::optional<LanguageEnum> named = ParseLanguage(text);
        // "unkonwn" names no language either.
        if (named && *named != LanguageEnum::unkonwn) {
            engine::Log::Info(kTag, "使用StreamingAsset中的语言:" + std::string(text) + " => " +
                                        std::string(LanguageName(*named)));
            // Returned even when it is not a main language: "fr" in the file gives fr here, and
            // LanguageChoice::Choose then turns it into en.
            return *named;
        }
    }
    const LanguageEnum language = LanguageOfSystem(system);
    engine::Log::Info(kTag, "没有找到StreamingAsset中的语言,使用系统语言:" +
                                std::string(SystemLanguageName(system)) + " => " +
                                std::string(LanguageName(language)));
    return language;
}

LanguageEnum Localization::SystemLang() {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return LanguageEnum::unkonwn;
    std::optional<std::string> file;
    // Absent is the usual case: asked first, so it is not logged as a missing resource.
    if (engine->GetResources().Exists(kLanguageFile)) {
        file = engine->GetResources().LoadText(kLanguageFile);
    }
    // The pointer refers to the local text, which lives until the call returns. Null sends the
    // choice straight to the device language.
    return SystemLang(file ? &*file : nullptr, engine->GetApplication().GetSystemLanguage());
}

std::string Localization::LanguagePath(LanguageEnum language) {
    // With an empty prefix, ConvertAssetPath leaves a path as it is: "UI/GameBoard" stays
    // "UI/GameBoard".
    if (language == LanguageEnum::unkonwn) return {};
    return std::string(LanguageName(language)) + "/";
}

// These names differ from the folder names: jp gives "ja-JP" and kr gives "ko-KR". SetLanguage and
// LanguageChoice::Start both replace an empty result with "en-US".
std::string_view Localization::CultureName(LanguageEnum language) {
    switch (language) {
        case LanguageEnum::en:
            return "en-US";
        case LanguageEnum::zh:
            return "zh-CN";
        case LanguageEnum::zht:
            return "zh-TW";
        case LanguageEnum::vi:
            return "vi-VN";
        case LanguageEnum::jp:
            return "ja-JP";
        case LanguageEnum::kr:
            return "ko-KR";
        case LanguageEnum::de:
            return "de-DE";
        case LanguageEnum::fr:
            return "fr-FR";
        case LanguageEnum::ru:
            return "ru-RU";
        case LanguageEnum::pt:
            return "pt-PT";
        case LanguageEnum::es:
            return "es-ES";
        case LanguageEnum::it:
            return "it-IT";
        case LanguageEnum::nl:
            return "nl-NL";
        case LanguageEnum::th:
            return "th-TH";
        case LanguageEnum::unkonwn:
            break;
    }
    return {};
}

std::size_t Localization::AddLanguageChanged(LanguageChange listener) {
    State& state = Current();
    // Ids start at 1 and are not reused after a removal, so an old id cannot remove a newer
    // listener.
    const std::size_t id = state.nextId++;
    state.listeners.emplace(id, std::move(listener));
    return id;
}

void Localization::RemoveLanguageChanged(std::size_t id) {
    // Erasing an id that is not in the map does nothing, so removing twice is harmless.
    Current().listeners.erase(id);
}

}  // namespace yondo
