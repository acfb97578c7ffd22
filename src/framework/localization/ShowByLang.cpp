/*
 * Decides from the current language whether a set of objects is active. Register exposes show and
 * Targets as fields, while Configure parses langs from names and skips unknown ones with a
 * warning. Awake combines the three and applies the result, so it needs them filled in beforehand.
 */
#include "framework/localization/ShowByLang.h"

#include <algorithm>

#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "framework/localization/Localization.h"

namespace yondo {

void ShowByLang::Register() {
    engine::ComponentRegistry::Register<ShowByLang>("ShowByLang")
        .Field("show", &ShowByLang::show)
        .Field("Targets", &ShowByLang::Targets);
}

void ShowByLang::Configure(const engine::ComponentConfig& config) {
    if (!config.Has("langs")) return;
    langs.clear();
    for (const std::string& name : config.GetStrings("langs")) {
        if (std::optional<LanguageEnum> language = ParseLanguage(name)) {
            langs.push_back(*language);
        } else {
            config.Warn("langs: \"" + name + "\" is not a language");
        }
    }
}

void ShowByLang::Awake() {
    const bool listed =
        std::find(langs.begin(), langs.end(), Localization::GetLanguage()) != langs.end();
    // With langs {zh} and the language en, listed is false: show true hides the targets, show
    // false shows them.
    const bool visible = show ? listed : !listed;
    if (Targets.empty()) {
        GetGameObject().SetActive(visible);
        return;
    }
    // An empty reference is skipped; it does not bring back the fallback to the component's own
    // object.
    for (engine::Ref<engine::GameObject>& target : Targets) {
        if (target) target->SetActive(visible);
    }
}

}  // namespace yondo
