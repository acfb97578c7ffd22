#include "app/Scenes.h"

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"

namespace game {

void RegisterScenes(engine::Engine& engine) {
    // The menu scene's UI root and client host arrive with the client core;
    // until then it starts empty so the program runs end to end.
    engine.RegisterScene("Menu", [](engine::Scene&) {});
}

}  // namespace game
