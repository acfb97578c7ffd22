#pragma once

// The game's scenes and the start-up level given on the command line.

namespace engine {
class Engine;
}

namespace game {

// Registers every scene the game can start in ("Menu" first).
void RegisterScenes(engine::Engine& engine);

// --level: the level start-up puts the player on (0: the saved one). Applied by
// ApplyStartLevel once the host has started, before the first screen opens.
void SetStartLevel(int level);
void ApplyStartLevel();

}  // namespace game
