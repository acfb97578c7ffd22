#pragma once

namespace engine {
class Engine;
}

namespace game {

// Registers every scene the game can start in ("Menu" first).
void RegisterScenes(engine::Engine& engine);

}  // namespace game
