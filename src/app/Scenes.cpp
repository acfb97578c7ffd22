#include "app/Scenes.h"

#include "core/StartupEntry.h"
#include "engine/core/Engine.h"

namespace game {

void RegisterScenes(engine::Engine& engine) {
    // "Menu" starts the client host; its UI root joins with the menu screens.
    StartupEntry::RegisterMenuScene(engine);
}

}  // namespace game
