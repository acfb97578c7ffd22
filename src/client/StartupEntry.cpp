#include "client/StartupEntry.h"

#include "client/Client.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "framework/localization/LanguageChoice.h"
#include "framework/widgets/WidgetComponents.h"

namespace game {

namespace {

std::function<void(engine::Engine&)>& OnStarted() {
    static std::function<void(engine::Engine&)> open;
    return open;
}

}  // namespace

void StartupEntry::SetOnStarted(std::function<void(engine::Engine&)> open) {
    OnStarted() = std::move(open);
}

void StartupEntry::RegisterMenuScene(engine::Engine& engine, ModuleTable modules) {
    engine.RegisterScene("Menu", [modules = std::move(modules)](engine::Scene& scene) {
        scene.Create("Menu")->AddComponent<StartupEntry>()->modules_ = modules;
        yondo::ui::CreateMenuRoots(scene);
    });
}

void StartupEntry::Start() {
    // The language and its dictionaries come first: everything after may show text.
    const yondo::LanguageEnum language = yondo::LanguageChoice::Start();
    engine::Ref<Client> host = Client::Ins();
    if (!host) host = Client::Create(GetScene(), modules_);
    // Before any layer update of the configuration, which reads it.
    host->Config->SetLanguage(std::string(yondo::LanguageName(language)));
    // Then the loading overlay, the update service and the seasonal snow, with the
    // menu screens.
    engine::Engine* engine = &GetEngine();
    host->Init([engine](std::exception_ptr) {
        // Whatever start-up reports, the next screen opens (the update check joins
        // it once that service exists).
        if (OnStarted()) OnStarted()(*engine);
    });
}

}  // namespace game
