#include "core/StartupEntry.h"

#include "core/Client.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"

namespace game {

void StartupEntry::RegisterMenuScene(engine::Engine& engine) {
    engine.RegisterScene(
        "Menu", [](engine::Scene& scene) { scene.Create("Menu")->AddComponent<StartupEntry>(); });
}

void StartupEntry::Start() {
    // The game language and its text dictionaries are chosen here first, once
    // localisation exists.
    engine::Ref<Client> host = Client::Ins();
    if (!host) host = Client::Create(GetScene());
    // Then the loading overlay, the update service and the seasonal snow, with the
    // menu screens.
    host->Init([](std::exception_ptr) {
        // Whatever start-up reports, the main menu opens here and the update check
        // runs, once those screens exist.
    });
}

}  // namespace game
